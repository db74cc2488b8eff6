#pragma once
// The rollback journal of a directory rewritten in place. One large write is
// not atomic (a kill stops it between blocks), so before a version 2
// directory is overwritten, the bytes about to be overwritten are written to
// the journal and made durable; the directory is then written and flushed,
// and the journal removed. Opening an archive that has a journal puts those
// bytes back first: a kill at any moment leaves the old directory or the
// new one.
//
// The journal is a hidden file beside the archive (".gta3.img.journal"), or,
// where that folder takes no new file, one in the user's private state
// folder named after the archive's device and inode. It names its archive
// (device, inode, size) and carries a checksum, so that a journal torn while
// it was written, or one of another file, is recognised and ignored: the
// directory is then still the old one, as nothing was written over it yet.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/arkwell/data_file.h"

namespace arkwell {

// The journal's bytes, on byte buffers (exposed for tests of the format).
namespace journal_format {

struct Record {
  std::uint64_t device = 0, inode = 0;
  std::uint64_t oldSize = 0;  // of the archive before the write
  std::uint64_t newSize = 0;  // of the archive once written
  std::uint64_t offset = 0;   // of the kept bytes
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> encode(const Record& r);
// Nothing when the bytes are not one whole, intact journal.
std::optional<Record> decode(const std::vector<std::uint8_t>& bytes);

}  // namespace journal_format

class Journal {
 public:
  // Keeps bytes [from, to) of `img` durably in a journal; `to` may reach past
  // the end of the file, which the rollback then cuts back to its old size.
  // A journal left by a write that failed is put back first.
  void save(DataFile& img, std::uint64_t from, std::uint64_t to);
  // The directory is durable: the journal goes.
  void remove();
  // After a failed directory write: puts the kept bytes back at once and
  // removes the journal; false (the journal stays for the next save or
  // opening) when that fails too. True when no journal is kept.
  bool putBack(DataFile& img) noexcept;

  // At opening: puts back the bytes of a complete journal of this archive and
  // removes it; true when it did. A torn or foreign journal is removed.
  static bool recover(DataFile& img);

 private:
  std::string path_;     // empty while no journal is on disk
  std::string folder_;
  journal_format::Record record_;
};
}  // namespace arkwell
