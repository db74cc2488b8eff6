#pragma once
// The rollback journal of a directory rewritten in place. One large write is
// not atomic (a kill stops it between blocks), so before a version 2
// directory is overwritten, the bytes about to be overwritten are written to
// the journal and made durable; the directory is then written and flushed,
// and the journal removed. Opening an archive that has a journal puts those
// bytes back first: a kill at any moment leaves the old directory or the
// new one.
//
// The journal is a new hidden file beside the archive's real file (links
// followed), ".NAME.img.journal"; where that folder takes no new file, where
// a file of that name is there already, or where the archive has several
// names (hard links), it is one in the user's private state folder named
// after the archive's device and inode, which any of its names finds.
//
// A file found there is a file anyone may have put there, so opening puts it
// back only when it is the record of an interrupted write of this archive: a
// regular file of the user's or of the archive's owner that no one else may
// write, whose header and checksums are intact, and whose blocks the
// archive's bytes fit (see journal_format.h). A copied or moved archive
// whose bytes fit its journal is put back like the original. A journal of
// ours that a kill tore while it was written (the directory was not touched
// yet) is removed; any other file is left as it is and named in a notice.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/arkwell/data_file.h"
#include "platform/arkwell/journal_format.h"
#include "platform/stream/file_descriptor.h"

namespace arkwell {

// Receives one line for the user.
using Tell = std::function<void(const std::string&)>;

class Journal {
 public:
  // Keeps the bytes of `img` that writing `newBytes` at `from` overwrites
  // durably in a journal; the write may reach past the end of the file,
  // which the rollback then cuts back to its old size. A journal left by a
  // write that failed is put back first.
  void save(DataFile& img, std::uint64_t from, std::span<const std::uint8_t> newBytes);
  // The directory is durable: the journal goes.
  void remove();
  // After a failed directory write: puts the kept bytes back at once and
  // removes the journal; false (the journal stays for the next save or
  // opening) when that fails too. True when no journal is kept.
  bool putBack(DataFile& img) noexcept;

  // Whether a file stands where a journal of `img` would be.
  static bool anyFound(const DataFile& img);

  // What opening shows of the archive's directory.
  struct Opened {
    bool putBack = false;  // a journal was put back
    // Old bytes at `offset` to list in place of the file's: a journal that
    // fits an archive the user may not write, which stays as it is.
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> shown;
    // Copies the shown bytes over `dst`, the file's n bytes at `pos`.
    void overlay(std::uint64_t pos, std::uint8_t* dst, std::size_t n) const;
  };
  // At opening, under a lock on the archive that no live change holds: puts
  // back a journal of this archive, tells `tell` so, and only then removes
  // it (a kill in between leaves it to be put back and told again). Every
  // file that is not such a journal is named to `tell` and left. Raises when
  // a journal cannot be read, as the directory may then be half written.
  static Opened recover(DataFile& img, const Tell& tell);

 private:
  stream::FileDescriptor file_;  // the journal on disk, while there is one
  std::string path_;
  std::string folder_;
  journal_format::Header header_;
  std::vector<std::uint8_t> kept_;
};

}  // namespace arkwell
