#pragma once
// The file a save writes: the path the user gave with its symbolic links
// followed, as the kernel would follow them for this user.

#include <sys/stat.h>

#include <string>

#include "platform/stream/file_descriptor.h"

namespace stream {

struct SaveTarget {
  std::string path;     // the file to replace, or to make where the last link dangles
  FileDescriptor file;  // the existing file (O_PATH, opened without following a link), or none
  struct stat st {};    // its status, from `file`

  bool exists() const { return file.valid(); }
};

// Follows the links of `requested` one by one, each from the folder that
// holds it (a relative link counts from there), also when the last one
// dangles. A link in a sticky folder that everyone may write (such as /tmp)
// is followed only where the kernel's protection of such folders lets this
// user follow it: it is the user's own or the folder owner's. Any other one
// may have been planted by another user to make the save replace a file of
// this user's choosing, and is refused with "Cannot create file" and
// "Permission denied", whatever the system's own setting. Raises
// "Cannot create file" naming `requested` with the system's reason when a
// folder on the way cannot be opened, and for more than 40 links.
SaveTarget findSaveTarget(const std::string& requested);

}  // namespace stream
