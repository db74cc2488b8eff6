#pragma once
// The named temporary files of saves: locked while a save uses one, so that
// the saves after a killed one can tell its leftovers from the files of a
// save still running, and remove them.

#include <string>
#include <string_view>

namespace stream {

// Locks the open file `fd` for the save that uses it (an exclusive flock,
// released when the last descriptor of it closes, also when the process is
// killed). False only when another process holds a lock on it, which a new
// file has only when another save is removing it as a leftover; a file
// system without locks counts as locked (and its files are never removed).
bool lockForSave(int fd);

// Whether `path` still names the file `fd` (the same inode).
bool namesFile(const std::string& path, int fd);

// Removes from `folder` the leftovers of killed saves: the entries named
// `prefix` and six letters or digits that are regular files of this user and
// that no live save holds locked. What cannot be checked or removed stays.
void removeLeftoverTemporaries(const std::string& folder, std::string_view prefix);

}  // namespace stream
