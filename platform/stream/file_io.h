#pragma once
// Whole-file reads and atomic whole-file writes.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/stream/byte_sink.h"

namespace stream {

// The whole file. A reader passes the largest file its format can hold as
// `maxSize`, so that a larger one is refused before anything is read.
// Raises "Cannot open file "%s". %s" with the system's reason when the file
// cannot be opened, is a directory, is not a regular file (a device, a named
// pipe, a socket: "Not a regular file"; opening never waits on one) or is
// larger than `maxSize` ("File too large"), "Cannot read file "%s". %s"
// when reading fails, and "Out of memory while reading file "%s"." when there
// is no memory for its contents.
std::vector<std::uint8_t> readFile(const std::string& path,
                                   std::uint64_t maxSize = std::numeric_limits<std::uint64_t>::max());

// What writeFileAtomic does with an existing target that the user may not
// write: replace it (the folder allows that) or refuse it, as an export must
// not overwrite a file the user protected.
enum class ProtectedTarget { Replace, Refuse };

// Replaces (or creates) the file with `bytes`: the data goes to a new file in
// the target's folder, is flushed to disk and then renamed over the target,
// so a failure at any point leaves the old file as it was. The new file has
// no name until it is complete (O_TMPFILE) where the file system allows, so
// a killed save leaves nothing behind but for a kill between naming it and
// the rename; elsewhere (vfat, exFAT, NTFS) it is a hidden file beside the
// target (".NAME.tmp-XXXXXX"), removed when the save fails. Such a file is
// locked while its save runs; each save removes the unlocked ones of its
// target, which killed saves left. Any name that can be opened can be saved.
// An existing file keeps its owner, group and permission bits.
//
// A symbolic link is written through: the file it names is replaced (or
// made, when the link dangles) and the link stays. In a sticky folder that
// everyone may write (/tmp) only the user's own links and the folder owner's
// are followed, as the kernel protects such folders, also where the link
// stands for a folder on the way; another user's link there is refused with
// "Cannot create file" and "Permission denied". The folder found is the one
// written in, through its descriptor, whatever is renamed meanwhile. A
// target that is a directory, a device, a named pipe or a socket is refused
// with "Cannot create file" and stays as it was.
//
// Where the folder takes no new file but the target itself is writable, or
// where the replacement could not be given the target's owner (only the
// superuser may give files away), the target is written in place instead:
// its old contents are first copied to the user's private folder
// ($XDG_STATE_HOME/Corvane Software/saves), room is reserved, and the copy is
// removed after success or put back on failure; a copy that cannot be put
// back stays, and the error says where it is. Where no copy can be made the
// save is refused ("Cannot create file" naming that folder) before anything
// changed. A target of another owner that
// the user may not write is replaced, keeping its group where allowed.
//
// With ProtectedTarget::Refuse, a target whose permission bits do not let the
// user write it (for the superuser: one without any write bit) is refused
// with "Cannot create file" and "Permission denied" and stays as it was.
//
// Raises "Cannot create file "%s". %s" when the file cannot be made or
// replaced and "Cannot write file "%s". %s" when writing fails, each with the
// system's reason ("No space left on device").
void writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     ProtectedTarget protectedTarget = ProtectedTarget::Replace);

// The same save, with the bytes made by `produce` as it writes them into the
// new file; the same routes, messages and guarantees as above. Whatever
// `produce` raises abandons the save with the target as it was, and reaches
// the caller unchanged.
void writeFileAtomic(const std::string& path, const ByteProducer& produce,
                     ProtectedTarget protectedTarget = ProtectedTarget::Replace);

// The folder where a save in place keeps the old contents while it writes.
std::string oldCopyFolder();
// The same folder, made for this user alone when missing; raises "Cannot
// create file" naming it, with the system's reason, when it cannot be made.
std::string makeOldCopyFolder();

// Makes the entry of a file just made, renamed or removed in `folder`
// durable; a folder that cannot be synced (some file systems refuse) is left
// as it is.
void syncFolder(const std::string& folder);

}  // namespace stream
