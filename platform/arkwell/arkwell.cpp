// The exported calls: each one runs on the open archive and turns every
// failure into a report, so that nothing but a report leaves the library.

#include "platform/arkwell/arkwell.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "platform/arkwell/data_file.h"
#include "platform/arkwell/img_archive.h"
#include "platform/arkwell/messages.h"
#include "platform/texts/texts.h"

namespace {

// The one open archive; empty when none is open, including after an open that failed.
std::unique_ptr<arkwell::Archive> g_archive;
// A null hook sends messages to standard error instead.
IMGReportHook g_reportHook = nullptr;
void* g_reportContext = nullptr;
IMGNoticeHook g_noticeHook = nullptr;
void* g_noticeContext = nullptr;

void report(const char* message) {
  if (g_reportHook)
    g_reportHook(message, g_reportContext);
  else
    std::fprintf(stderr, "arkwell: %s\n", message);
}

void notice(const std::string& message) {
  if (g_noticeHook)
    g_noticeHook(message.c_str(), g_noticeContext);
  else
    std::fprintf(stderr, "arkwell: %s\n", message.c_str());
}

// Empty while no archive is open; used only in the texts that describe what a call was doing.
std::string archivePath() { return g_archive ? g_archive->imgPath() : std::string(); }

// Runs the call; `activity` says what it was doing ("adding ... to ..."),
// for the one failure that names nothing itself: memory running out.
template <class A, class F>
void guarded(A&& activity, F&& f) {
  // The activity is formatted only when memory runs out, so successful calls never build that
  // text.
  try {
    f();
  } catch (const std::bad_alloc&) {
    // Formatting the activity can itself run out of memory; the fixed text then needs no
    // allocation.
    try {
      report(texts::format(arkwell::msg::kOutOfMemory, {activity()}).c_str());
    } catch (...) {
      report("Out of memory.");
    }
  } catch (const std::exception& e) {
    // Covers texts::Error and other standard exceptions; together with the catch-all below,
    // nothing thrown crosses the C boundary.
    report(e.what());
  } catch (...) {
    report("Unknown error.");
  }
}

template <class F>
void guarded(F&& f) {
  // The activity for calls that describe none of their own.
  guarded([] { return std::string("reading the archive"); }, std::forward<F>(f));
}

arkwell::Archive& archive() {
  // Raised into the enclosing guarded call, which reports it.
  if (!g_archive) throw texts::Error(arkwell::msg::kNoArchive);
  return *g_archive;
}

// Runs a change of the open archive under its lock.
template <class F>
void change(F&& f) {
  arkwell::Archive& a = archive();
  // The lock object lives until f returns, so the whole change runs under it.
  const arkwell::FileLock lock = a.lockForChange();
  f(a);
}

const char* requirePath(const char* path) {
  if (!path || !*path) throw texts::Error(arkwell::msg::kNoPath);
  return path;
}

// A null pointer becomes an empty text so the messages can still be formatted.
std::string text(const char* s) { return s ? s : ""; }

}  // namespace

extern "C" {

void IMGLoadImg(const char* dirPath) {
  // Dropped before opening, so a failed open leaves no archive open rather than the previous one.
  g_archive.reset();
  guarded([&] { return texts::format(arkwell::msg::kDoingOpen, {text(dirPath)}); },
          [&] {
            // The notice function is handed over so opening can tell the caller about a directory
            // it put back.
            g_archive = std::make_unique<arkwell::Archive>(requirePath(dirPath), notice);
          });
}

int32_t IMGFileCount(void) { return g_archive ? g_archive->count() : 0; }

void IMGGetThisFile(TImgEntry* record, int32_t index) {
  guarded([&] {
    if (!record) throw texts::Error(arkwell::msg::kNoRecord);
    // Zeroed before the lookup, so a lookup that raises leaves the record all zeros.
    std::memset(record, 0, sizeof *record);
    const arkwell::Entry& e = archive().entry(index);
    record->offset = e.offset;
    record->size = e.size;
    // Copies every byte of the name field, without stopping at a NUL.
    std::memcpy(record->name, e.name.data(), sizeof record->name);
  });
}

void IMGSetThisFile(int32_t index, const TImgEntry* record) {
  guarded([&] { return texts::format(arkwell::msg::kDoingRename, {std::to_string(index), archivePath()}); },
          [&] {
            if (!record) throw texts::Error(arkwell::msg::kNoRecord);
            arkwell::EntryName name;
            // Copied whole, without stopping at a NUL.
            std::memcpy(name.data(), record->name, name.size());
            change([&](arkwell::Archive& a) { a.rename(index, name); });
          });
}

void IMGExportFile(int32_t index, const char* path) {
  guarded([&] { return texts::format(arkwell::msg::kDoingExport, {std::to_string(index), archivePath(), text(path)}); },
          [&] { archive().exportTo(index, requirePath(path)); });
}

void IMGReplaceFile(int32_t index, const char* path, int32_t /*reserved*/) {
  guarded(
      [&] { return texts::format(arkwell::msg::kDoingReplace, {std::to_string(index), archivePath(), text(path)}); },
      [&] { change([&](arkwell::Archive& a) { a.replace(index, requirePath(path)); }); });
}

void IMGAddFile(const char* path) {
  guarded([&] { return texts::format(arkwell::msg::kDoingAdd, {text(path), archivePath()}); },
          [&] { change([&](arkwell::Archive& a) { a.add(requirePath(path)); }); });
}

void IMGRemoveFile(int32_t index) {
  guarded([&] { return texts::format(arkwell::msg::kDoingRemove, {std::to_string(index), archivePath()}); },
          [&] { archive().remove(index); });
}

void IMGReDoDir(void) {
  guarded([&] { return texts::format(arkwell::msg::kDoingDirectory, {archivePath()}); },
          [&] { change([](arkwell::Archive& a) { a.writeDirectory(); }); });
}

void IMGSetReportHook(IMGReportHook hook, void* context) {
  // Both are replaced together, so the context always belongs to the current hook.
  g_reportHook = hook;
  g_reportContext = context;
}

void IMGSetNoticeHook(IMGNoticeHook hook, void* context) {
  g_noticeHook = hook;
  g_noticeContext = context;
}

// The step and write hooks are kept in the data file module, where the writes happen.
void IMGSetStepHook(IMGStepHook hook, void* context) { arkwell::setStepHook(hook, context); }

void IMGSetWriteHook(IMGWriteHook hook, void* context) { arkwell::setWriteHook(hook, context); }

}  // extern "C"
