#pragma once
// The library's own message texts (fixed English, as the program's are).

namespace arkwell::msg {

inline constexpr const char* kNotDirectory =
    "\"%s\" is not an IMG archive directory: its size is not a whole number of 32-byte entries.";
inline constexpr const char* kTooManyEntries =
    "The directory of \"%s\" claims %s entries, more than the file can hold.";
inline constexpr const char* kPastEnd =
    "Entry %d (\"%s\") of \"%s\" points past the end of the archive data.";
inline constexpr const char* kDirTooLarge =
    "\"%s\" is too large to be an IMG archive directory: it would list %s entries, and its archive has room "
    "for %s.";
inline constexpr const char* kDirectoryPutBack =
    "A change to \"%s\" was interrupted: its directory was put back as it was before that change.";
inline constexpr const char* kNoArchive = "No IMG archive is open.";
inline constexpr const char* kArchiveFull = "The archive \"%s\" has no room for %s more bytes.";
inline constexpr const char* kFileTooLarge = "The file \"%s\" is too large for an IMG archive.";
inline constexpr const char* kOwnFile =
    "Cannot create file \"%s\". It is a file of the open archive.";
inline constexpr const char* kNoRecord = "No entry record was given.";
inline constexpr const char* kNoPath = "No file name was given.";

// "Out of memory while" one of the activities below.
inline constexpr const char* kOutOfMemory = "Out of memory while %s.";
inline constexpr const char* kDoingOpen = "opening the archive \"%s\"";
inline constexpr const char* kDoingExport = "exporting entry %d of \"%s\" to \"%s\"";
inline constexpr const char* kDoingReplace = "replacing entry %d of \"%s\" with \"%s\"";
inline constexpr const char* kDoingAdd = "adding \"%s\" to \"%s\"";
inline constexpr const char* kDoingRemove = "removing entry %d of \"%s\"";
inline constexpr const char* kDoingRename = "renaming entry %d of \"%s\"";
inline constexpr const char* kDoingDirectory = "writing the directory of \"%s\"";

}  // namespace arkwell::msg
