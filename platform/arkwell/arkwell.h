#ifndef ARKWELL_H
#define ARKWELL_H
/* libarkwell: GTA IMG archives.
 *
 * Version 1 archives are a ".dir" of 32-byte entries beside an ".img" of data;
 * version 2 (San Andreas) archives are one ".img" that begins with "VER2", an
 * entry count and the same 32-byte entries. Offsets and sizes count 2048-byte
 * sectors. The library keeps one archive open at a time.
 *
 * Every change is crash-safe: new data goes only into sectors that no
 * directory (on disk or pending) points at, and is flushed before a directory
 * that points at it is written; a ".dir" is replaced atomically, and a
 * version 2 directory, rewritten in place, is guarded by a rollback journal
 * (a hidden ".NAME.img.journal" beside the archive's real file, or one in the
 * user's private state folder) that opening puts back. Only the journal of an
 * interrupted write of this very archive is put back (a copy of the archive
 * with its journal too); any other file where a journal would be is left as
 * it is and named in a notice. A change holds an advisory lock on the
 * archive; opening or changing it while another process holds it is refused
 * with a report, never waited for. A failed add or replace
 * leaves the data file at its old length. Failures are reported through the
 * report hook (standard error when none is set); no call returns an error
 * code.
 *
 * Paths and entry names are 8-bit, NUL-terminated texts. The calls use the
 * platform's C calling convention and are not thread-safe (one GUI thread). */

#include <stddef.h>
#include <stdint.h>

#if defined(ARKWELL_BUILDING)
#define ARKWELL_API __attribute__((visibility("default")))
#else
#define ARKWELL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One directory entry. */
typedef struct TImgEntry {
  uint32_t offset; /* first sector of the data; the library's own value */
  uint32_t size;   /* sectors of data */
  char name[24];   /* up to the first NUL, or all 24 characters */
} TImgEntry;

/* Opens the archive whose ".dir" (or ".img") the path names; the other file
 * is the one of the same name with the other extension. An ".img" beginning
 * with "VER2" carries its own directory and needs no ".dir". The directory of
 * a change that was interrupted is put back first, which the notice hook is
 * told in one line before the journal goes (an opening killed in between
 * leaves the telling to the next one). An archive the user may only read is
 * listed as its journal says it was before the change, and left as it is. */
ARKWELL_API void IMGLoadImg(const char* dirPath);
/* Number of entries; 0 while no archive is open. */
ARKWELL_API int32_t IMGFileCount(void);
/* Fills the record with the entry (zeros when the index is invalid). */
ARKWELL_API void IMGGetThisFile(TImgEntry* record, int32_t index);
/* The entry takes the record's name (all 24 bytes); the directory is written
 * at once. Offset and size stay the library's own. */
ARKWELL_API void IMGSetThisFile(int32_t index, const TImgEntry* record);
/* Writes the entry's data (whole sectors) to the file, created or replaced. */
ARKWELL_API void IMGExportFile(int32_t index, const char* path);
/* The entry's data becomes the file's content; the directory is written at
 * once. `reserved` is ignored. */
ARKWELL_API void IMGReplaceFile(int32_t index, const char* path, int32_t reserved);
/* Adds a last entry holding the file, named after the file: its UTF-8 name in
 * Windows-1252, control characters and characters the code page cannot hold
 * replaced by '_', an over-long name cut to 23 characters keeping its
 * extension. Written to the directory by IMGReDoDir. */
ARKWELL_API void IMGAddFile(const char* path);
/* Removes the entry; those after it move down one place. Written to the
 * directory by IMGReDoDir. */
ARKWELL_API void IMGRemoveFile(int32_t index);
/* Writes the directory with every pending change. */
ARKWELL_API void IMGReDoDir(void);

/* Receives every failure as a user-visible message. */
typedef void (*IMGReportHook)(const char* message, void* context);
ARKWELL_API void IMGSetReportHook(IMGReportHook hook, void* context);

/* Receives what the caller should know but is no failure (a directory put
 * back when an archive was opened); standard error when none is set. */
typedef void (*IMGNoticeHook)(const char* message, void* context);
ARKWELL_API void IMGSetNoticeHook(IMGNoticeHook hook, void* context);

/* For tests: called at each durable step of a change ("data written",
 * "data flushed", "directory written", ...). A non-zero result makes the
 * change fail at that point, as a failing disk would. */
typedef int (*IMGStepHook)(const char* step, void* context);
ARKWELL_API void IMGSetStepHook(IMGStepHook hook, void* context);

/* For tests: called before every write to any file with the bytes about to
 * be written at `pos` of `path`. A non-zero result fails the write as a
 * failing disk would. */
typedef int (*IMGWriteHook)(const char* path, uint64_t pos, const void* data, size_t size, void* context);
ARKWELL_API void IMGSetWriteHook(IMGWriteHook hook, void* context);

#ifdef __cplusplus
}
#endif

#endif
