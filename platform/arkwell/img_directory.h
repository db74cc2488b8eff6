#pragma once
// The IMG directory: 32-byte entries (offset and size in 2048-byte sectors,
// 24-byte name), either as a whole ".dir" file or after the 8-byte "VER2"
// header of a version 2 ".img". Works on byte buffers only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace arkwell {

inline constexpr std::uint64_t kSectorSize = 2048;
inline constexpr std::size_t kEntrySize = 32;
inline constexpr std::size_t kNameSize = 24;
inline constexpr std::size_t kV2HeaderSize = 8;

using EntryName = std::array<char, kNameSize>;

struct Entry {
  std::uint32_t offset = 0;  // sectors
  std::uint32_t size = 0;    // sectors
  EntryName name{};

  std::uint64_t end() const { return std::uint64_t{offset} + size; }
  bool operator==(const Entry&) const = default;
};

// Entries of a version 1 ".dir". Refuses a size that is not a whole number of
// entries (it is not a directory, and must not be rewritten as one).
std::vector<Entry> parseV1Directory(std::span<const std::uint8_t> dir, const std::string& path);

// True when the data begins with the "VER2" signature.
bool hasV2Signature(std::span<const std::uint8_t> head);

// The most entries an archive with `dataBytes` bytes of data can list: one
// per sector (every entry with data takes one at least), and at least 65,536
// for entries without data; the program numbers entries with a signed 32-bit
// count.
std::uint64_t entriesRoomFor(std::uint64_t dataBytes);

// The entry count of a version 2 header, refused when a file of `fileSize`
// bytes cannot hold that many entries after the header, or has room for
// fewer (entriesRoomFor).
std::uint32_t parseV2Count(std::span<const std::uint8_t> header, std::uint64_t fileSize,
                           const std::string& path);

// `count` entries from the start of `bytes` (which must hold them).
std::vector<Entry> parseEntries(std::span<const std::uint8_t> bytes, std::size_t count);

// The entries as directory bytes.
std::vector<std::uint8_t> encodeEntries(std::span<const Entry> entries);
// A version 2 directory: "VER2", the count and the entries, then zeros up to
// `slots` entries (at least the entries themselves).
std::vector<std::uint8_t> encodeV2Directory(std::span<const Entry> entries, std::size_t slots);

// Refuses entries whose data reaches past `dataBytes` (a last sector may be
// partial: many tools write the last entry without padding).
void checkEntriesWithin(std::span<const Entry> entries, std::uint64_t dataBytes,
                        const std::string& path);

// The name up to its first NUL (at most 24 characters).
std::string nameText(const EntryName& name);

// The entry name for a file: its name without the folder, from UTF-8 to the
// games' code page, cut to 23 characters and a NUL; an over-long name keeps
// its extension. Control characters and characters the code page cannot
// hold become '_'; `replaced`, when given, is set when any did.
EntryName nameForFile(std::string_view path, bool* replaced = nullptr);

// Whole sectors holding `bytes`.
inline std::uint64_t sectorsCovering(std::uint64_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize;
}

}  // namespace arkwell
