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
inline constexpr const char* kListedFromJournal =
    "A change to \"%s\" was interrupted, and the archive cannot be written (%s): it is listed as it was before "
    "that change, and left as it is.";
inline constexpr const char* kJournalUnreadable =
    "A change to \"%s\" was interrupted, and its journal \"%s\" cannot be read (%s): the archive is not opened, "
    "as its directory may be half written.";
// A file where a journal would be that is not one of this archive; the
// second argument is one of the reasons below.
inline constexpr const char* kJournalLeft =
    "The file \"%s\" was left as it is: %s, so it is not the journal of an interrupted change of \"%s\".";
inline constexpr const char* kNotRegular = "it is not a regular file";
inline constexpr const char* kOtherOwner = "it belongs to another user";
inline constexpr const char* kOthersWrite = "other users may write it";
inline constexpr const char* kNotJournal = "it holds no journal";
inline constexpr const char* kOtherArchive = "the archive does not hold the bytes it was written for";
inline constexpr const char* kBusy = "\"%s\" is being changed or opened by another program: try again once it is done.";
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
