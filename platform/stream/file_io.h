#pragma once
// Whole-file reads and atomic whole-file writes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace stream {

// The whole file. Raises "Cannot open file "%s". %s" with the system's reason.
std::vector<std::uint8_t> readFile(const std::string& path);

// What writeFileAtomic does with an existing target that the user may not
// write: replace it (the folder allows that) or refuse it, as an export must
// not overwrite a file the user protected.
enum class ProtectedTarget { Replace, Refuse };

// Replaces (or creates) the file with `bytes`: the data goes to a temporary
// file beside the target, is flushed to disk and then renamed over the target,
// so a failure at any point leaves the old file as it was. An existing file
// keeps its owner, group and permission bits.
//
// Where the folder takes no new file but the target itself is writable, or
// where the replacement could not be given the target's owner (only the
// superuser may give files away), the target is written in place instead:
// room is reserved first and the old contents are written back should the
// new ones fail, and any failure is raised. A target of another owner that
// the user may not write is replaced, keeping its group where allowed.
//
// With ProtectedTarget::Refuse, a target whose permission bits do not let the
// user write it (for the superuser: one without any write bit) is refused
// with "Cannot create file" and "Permission denied" and stays as it was.
//
// Raises "Cannot create file "%s". %s" when the file cannot be made or
// replaced and "Stream write error" when writing fails.
void writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     ProtectedTarget protectedTarget = ProtectedTarget::Replace);

}  // namespace stream
