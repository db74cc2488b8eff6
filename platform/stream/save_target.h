#pragma once
// The file a save writes: the path the user gave with its symbolic links
// followed, as the kernel would follow them for this user, and the folder
// that holds it, open, so that the save makes, writes and renames its files
// in the folder that was checked whatever is renamed on the way meanwhile.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/stream/file_descriptor.h"

namespace stream {

struct SaveTarget {
  FileDescriptor folder;   // the folder that holds the file (O_PATH)
  std::string folderPath;  // a path that names `folder` itself (through /proc), for the file-system service
  std::string name;        // the file's name in `folder`
  FileDescriptor file;     // the existing file (O_PATH, opened without following a link), or none
  struct stat st {};       // its status, from `file`

  bool exists() const { return file.valid(); }
  // The path of `entry` in the folder, through the folder's descriptor.
  std::string at(std::string_view entry) const { return folderPath + "/" + std::string(entry); }
};

// Walks `requested` one name at a time from the folder it starts in, each
// name looked up in the folder already open, following the links it meets
// (a relative link counts from the folder that holds it, a ".." after a link
// from the folder the link led to), also when the last one dangles. A link
// in a sticky folder that everyone may write (such as /tmp), as the last
// name or as a folder on the way, is followed only where the kernel's
// protection of such folders lets this user follow it: it is the user's own
// or the folder owner's. Any other one may have been planted by another user
// to make the save replace a file of this user's choosing, and is refused
// with "Cannot create file" and "Permission denied", whatever the system's
// own setting. Raises "Cannot create file" naming `requested` with the
// system's reason when a folder on the way cannot be opened or is none, and
// for more than 40 links in all.
SaveTarget findSaveTarget(const std::string& requested);

}  // namespace stream
