#pragma once
// The bytes of a directory write's rollback journal, on byte buffers.
//
// A journal records one write of `length` bytes at `offset` of an archive
// that was `oldSize` bytes long (and at most `newSize` once written). Its
// header says so, with a checksum of its own; then, for each block of the
// write (blocks of 512 bytes at multiples of 512 in the archive, the first
// and last cut to the write), the new bytes and the old bytes that lay there
// (none past the old end); then a checksum of everything before it. At
// opening, the archive's bytes in the range are compared with the journal
// block by block: each holds the old bytes or the new ones, apart from at
// most one torn block where a killed write stopped (new bytes up to a point,
// old ones after it), after only new blocks and before only old ones. Only
// an archive whose bytes fit so is the one the journal was written for (a
// copy of it too); any other is not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace arkwell::journal_format {

inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::uint64_t kBlockSize = 512;
inline constexpr std::size_t kSumSize = 8;

struct Header {
  std::uint64_t device = 0, inode = 0;  // of the archive when written (names a private journal)
  std::uint64_t oldSize = 0;            // of the archive before the write
  std::uint64_t newSize = 0;            // of the archive once written
  std::uint64_t offset = 0, length = 0; // of the write

  std::uint64_t end() const { return offset + length; }
  // Bytes of the write that lay below the old end: the old bytes kept.
  std::uint64_t kept() const;
  std::uint64_t blocks() const;
  // The whole journal's size.
  std::uint64_t journalSize() const;
};

// Archive positions [begin, end) of block `index` of the write.
struct Block {
  std::uint64_t begin = 0, end = 0;
  std::uint64_t size() const { return end - begin; }
};
Block block(const Header& h, std::uint64_t index);
// Bytes of old contents the journal keeps for the block.
std::uint64_t keptIn(const Header& h, const Block& b);

// FNV-1a, fed piece by piece.
class Checksum {
 public:
  void add(std::span<const std::uint8_t> bytes);
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The journal of the write of `newBytes` at `h.offset` over `oldBytes` (the
// archive's bytes there, `h.kept()` of them).
std::vector<std::uint8_t> encode(const Header& h, std::span<const std::uint8_t> oldBytes,
                                 std::span<const std::uint8_t> newBytes);

// The header, when `bytes` begin with an intact one of ours whose sizes are
// consistent; nothing otherwise.
std::optional<Header> decodeHeader(std::span<const std::uint8_t> bytes);
// Whether `bytes` (shorter than a header) could be the start of a journal,
// left so by a write that stopped.
bool couldBeTornStart(std::span<const std::uint8_t> bytes);

std::uint64_t loadU64(const std::uint8_t* p);

// Both: the old and the new bytes of the block are the same. Torn: new
// bytes up to a point inside the block, the old ones after it.
enum class BlockState { Old, New, Both, Torn, Neither };

// What the archive holds in block `b`: `disk` is its bytes there (cut short
// where the file ends), `kept` the old bytes the journal keeps for it,
// `fresh` the new ones.
BlockState classify(std::span<const std::uint8_t> disk, std::span<const std::uint8_t> kept,
                    std::span<const std::uint8_t> fresh);

// Whether a run of block states is one a write to this archive can leave:
// fed in block order.
class Fit {
 public:
  void add(BlockState s);
  bool fits() const { return fits_; }

 private:
  bool fits_ = true;
  bool allNew_ = true;  // every block so far holds the new bytes
  bool torn_ = false;   // a torn block was seen: only old ones may follow
};

}  // namespace arkwell::journal_format
