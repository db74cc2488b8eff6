#pragma once
// The journal of a save in place: the target's old contents, with what
// tells which file they belong to and which write they undo, made durable
// before the first byte of the target changes and removed once the write is
// flushed. A save killed in between leaves it; the next open or save of the
// file puts the old contents back where the file holds neither the old nor
// the new ones.
//
// A journal lives in the user's private folder
// ($XDG_STATE_HOME/Corvane Software/journals, 0700), named
// "<device>-<inode>.journal" (decimal) after the file it is for, and is laid
// out in little-endian numbers:
//
//   offset size
//    0      8  "SAVEJRN1"
//    8      8  device of the file
//   16      8  inode of the file
//   24      8  birth time of the file, seconds (0 where the file system keeps none)
//   32      4  birth time, nanoseconds
//   36      4  CRC-32 of the old contents
//   40      8  old size
//   48      4  CRC-32 of bytes 0 to 47
//   52      4  0
//   56      8  new size           } all zero until the new contents are whole
//   64      4  CRC-32 of the new  } in the file; then the CRC-32 of bytes 56
//   68      4  CRC-32 of 56 to 67 } to 67 fits
//   72         the old contents

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/stream/file_system.h"
#include "platform/stream/new_file.h"

namespace stream {

// The folder `folder` (under the user's state folder), made for this user
// alone when missing; raises "Cannot create file" naming it, with the
// system's reason, when it cannot be made.
std::string makePrivateFolder(const std::string& folder);

std::string journalFolder();
// The journal's path for the file of `st`.
std::string journalPath(const struct stat& st);

class SaveJournal {
 public:
  // Copies the old contents of `target` (open for reading and writing, of
  // status `st`, named `name`) into its journal, flushed and named. Raises
  // "Cannot create file" naming the journals' folder, before anything of the
  // target changed, when that cannot be done (also where a journal that is
  // not this save's has the name).
  SaveJournal(int target, const struct stat& st);
  // Removes the journal unless it is kept.
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  // Records that the first `size` bytes of `target` are its new contents
  // (read back for their checksum) and flushes the record; false with errno
  // set.
  bool complete(int target, std::uint64_t size);
  // Writes the old contents back over `target` and flushes it; false with
  // errno set.
  bool putBack(FileSystem& fs, int target);
  // Leaves the journal for the next open of the file, and a plain copy of
  // the old contents (named `name`.old-XXXXXX) in the private folder of old
  // copies for the user; returns the copy's path, or the journal's where no
  // copy could be made.
  std::string keep(const std::string& name);

 private:
  NewFile file_;
  std::uint64_t oldSize_ = 0;
  bool kept_ = false;
};

// Where the regular file open as `fd` (any descriptor of it, also O_PATH),
// of status `st`, has the journal of a save in place that did not end: when
// the file holds its old contents or, by the journal's record, its new ones
// whole, removes the journal; else puts the old contents back, removes the
// journal and tells the notice (file_io.h) about `shown`, returning true. A
// journal that is not in the user's private folder, not a regular file of
// the user's, or whose header does not name this very file (its device,
// inode and birth time, sizes that the interrupted write can have left) or
// whose checksums do not fit, is left alone. Where there is none this costs
// one failed open. Raises "Cannot write file" naming `shown` with the
// system's reason when the old contents cannot be put back.
bool recoverInterruptedSave(int fd, const struct stat& st, const std::string& shown);

}  // namespace stream
