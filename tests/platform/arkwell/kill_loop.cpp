// Kills changes of a version 2 IMG archive at random moments and checks what
// each kill leaves behind: a "VER2" archive whose directory lists the old
// entries or the new ones (names and data), no entry inside the directory,
// no two entries sharing a sector, and that the library opens again.
//
//   platform_arkwell_kill_loop [--kills N] [--seed S] [--sync] [operation...]
//
// Operations: add, delete, rename, replace, grow (an add that makes the
// directory outgrow its sectors), big-add, big-delete, big-grow on an
// archive of 5,000 entries and huge-add, huge-delete, huge-grow on one of
// 17,000, whose directories are written in many blocks; all of them when
// none is named. Each one is killed N times (100 unless told) while it runs;
// runs that finish before the kill are checked too but not counted. Then
// the change is stopped once its new directory is written, and the opening
// that puts the old one back is killed N times at random moments: each
// archive is checked as above, and the opening after each kill must still
// tell that a change was interrupted, unless the killed one told it first.
// Exits 1 when an archive is bad or a put-back goes untold.
//
// A killed process loses none of the writes it made, flushed or not, so the
// flushes are left out unless --sync is given: on a busy disk each one takes
// tens of milliseconds, and the kills would mostly land in them.

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/arkwell/arkwell.h"
#include "platform/stream/file_io.h"
#include "tests/platform/arkwell/img_inspect.h"
#include "tests/texeditor/archive/img_builder.h"

namespace {
bool g_sync = false;
}

// Stand in for the C library's flushes, which the archive library calls.
extern "C" int fdatasync(int fd) {
  if (!g_sync) return 0;
  using Sync = int (*)(int);
  static const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fdatasync"));
  return real ? real(fd) : -1;
}

extern "C" int fsync(int fd) {
  if (!g_sync) return 0;
  using Sync = int (*)(int);
  static const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
  return real ? real(fd) : -1;
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Operation {
  const char* name;
  int items;
  std::size_t slots;  // directory room of the archive before the change
  void (*run)(const std::string& dir);
  std::size_t largest = 7000;  // bytes of the largest entry
};

void addTwo(const std::string& dir) {
  IMGAddFile((dir + "/a.dff").c_str());
  IMGAddFile((dir + "/b.col").c_str());
  IMGReDoDir();
}

// As the panel deletes: the highest index first, then one directory write.
void deleteTwo(const std::string&) {
  IMGRemoveFile(7);
  IMGRemoveFile(2);
  IMGReDoDir();
}

void renameOne(const std::string&) {
  TImgEntry e{};
  IMGGetThisFile(&e, 5);
  std::memset(e.name, 0, sizeof e.name);
  std::strcpy(e.name, "renamed.txd");
  IMGSetThisFile(5, &e);
}

void replaceOne(const std::string& dir) { IMGReplaceFile(3, (dir + "/a.dff").c_str(), 0); }

const Operation kOperations[] = {
    {"add", 20, 40, addTwo},
    {"delete", 20, 20, deleteTwo},
    {"rename", 20, 20, renameOne},
    {"replace", 20, 20, replaceOne},
    // 63 entries fill the first sector: two more need a second one, held by data.
    {"grow", 63, 63, addTwo},
    // As many entries as a Vice City archive, of one sector each.
    {"big-add", 5000, 5000, addTwo, 1900},
    {"big-delete", 5000, 5000, deleteTwo, 1900},
    // 5,055 entries fill 79 sectors.
    {"big-grow", 5055, 5055, addTwo, 1900},
    {"huge-add", 17000, 17000, addTwo, 1900},
    {"huge-delete", 17000, 17000, deleteTwo, 1900},
    // 17,023 entries fill 266 sectors.
    {"huge-grow", 17023, 17023, addTwo, 1900},
};

using imgtest::Inspection;
using imgtest::inspect;

int g_reports = 0, g_putBack = 0;
void countReport(const char* message, void*) {
  ++g_reports;
  std::fprintf(stderr, "  library: %s\n", message);
}
void countPutBack(const char*, void*) { ++g_putBack; }

// Opens the archive as the library does, putting back the directory a
// journal kept; whether it opens without complaint.
bool libraryOpens(const std::string& imgPath) {
  g_reports = 0;
  IMGLoadImg(imgPath.c_str());
  return g_reports == 0;
}

// The operation's archive, made once and copied for every run.
void build(const std::string& dir, const Operation& op) {
  const std::string pristine = dir + "/pristine-" + op.name + ".img";
  if (!fs::exists(pristine)) {
    std::vector<imgtest::Item> items;
    const std::size_t step = (op.largest - 1000) / 4;
    for (int i = 0; i < op.items; ++i)
      items.push_back({"old" + std::to_string(i) + ".txd",
                       imgtest::pattern(1000 + step * static_cast<std::size_t>(i % 5), static_cast<std::uint8_t>(i))});
    imgtest::writeV2(pristine, items, op.slots);
  }
  fs::copy_file(pristine, dir + "/arc.img", fs::copy_options::overwrite_existing);
}

// Kills the child `delay` after `start` (never, when delay is negative).
// Spins rather than sleeps: a sleep's wake-up is far coarser than the steps.
void killAt(pid_t pid, Clock::time_point start, Clock::duration delay) {
  if (delay < Clock::duration::zero()) return;
  const auto until = start + delay;
  while (Clock::now() < until) {
  }
  ::kill(pid, SIGKILL);
}

// Killed: before the change was done; Finished: the change was done, whether
// or not the kill came after that.
enum class Outcome { Killed, Finished, Failed };

// Runs the change in a child that is killed `delay` after it has opened the
// archive (never, when delay is negative); `took` is the time the change took.
Outcome runChild(const std::string& dir, const Operation& op, Clock::duration delay,
                 Clock::duration* took = nullptr) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return Outcome::Failed;
  pid_t pid = ::fork();
  if (pid < 0) return Outcome::Failed;
  if (pid == 0) {
    ::close(pipeFds[0]);
    g_reports = 0;
    IMGSetReportHook(&countReport, nullptr);
    IMGLoadImg((dir + "/arc.img").c_str());
    const char ready = 'r', done = 'd';
    if (::write(pipeFds[1], &ready, 1) != 1) ::_exit(3);
    op.run(dir);
    if (g_reports != 0 || ::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char byte = 0;
  const bool started = ::read(pipeFds[0], &byte, 1) == 1;
  const auto start = Clock::now();
  if (started) killAt(pid, start, delay);
  const bool done = started && ::read(pipeFds[0], &byte, 1) == 1;
  if (took) *took = Clock::now() - start;
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return Outcome::Failed;
  if (done) return Outcome::Finished;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? Outcome::Killed : Outcome::Failed;
}

// Opens the archive in a child killed `delay` after it starts (never, when
// delay is negative); whether the child told that a directory was put back.
struct Opening {
  bool told = false, finished = false;
  Clock::duration took{};
};

Opening openInChild(const std::string& img, Clock::duration delay) {
  Opening out;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return out;
  const pid_t pid = ::fork();
  if (pid < 0) return out;
  if (pid == 0) {
    ::close(pipeFds[0]);
    IMGSetNoticeHook(
        [](const char*, void* fd) {
          const char told = 'n';
          if (::write(*static_cast<int*>(fd), &told, 1) != 1) ::_exit(3);
        },
        &pipeFds[1]);
    const char ready = 'r', done = 'd';
    if (::write(pipeFds[1], &ready, 1) != 1) ::_exit(3);
    IMGLoadImg(img.c_str());
    if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char byte = 0;
  const bool started = ::read(pipeFds[0], &byte, 1) == 1;
  const auto start = Clock::now();
  if (started) killAt(pid, start, delay);
  while (started && ::read(pipeFds[0], &byte, 1) == 1) {
    out.told = out.told || byte == 'n';
    if (byte == 'd') {
      out.finished = true;
      out.took = Clock::now() - start;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

// Runs the change in a child that ends once a directory listing other
// entries than `before` is written, before that write is flushed and its
// journal removed. A growing directory first writes the old entries at their
// moved data: that write lists the same entries and is passed over.
const Inspection* g_stopUnlike = nullptr;
const std::string* g_stopImg = nullptr;

bool stopOnceWritten(const std::string& dir, const Operation& op, const Inspection& before) {
  const std::string img = dir + "/arc.img";
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    g_stopUnlike = &before;
    g_stopImg = &img;
    IMGLoadImg(img.c_str());
    IMGSetStepHook(
        [](const char* step, void*) {
          if (std::strcmp(step, "directory written") == 0 && inspect(*g_stopImg).entries != g_stopUnlike->entries)
            ::_exit(0);
          return 0;
        },
        nullptr);
    op.run(dir);
    ::_exit(1);
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The files a killed change left: the archive and its journal.
void keep(const std::string& img, const std::string& journal, const std::string& to) {
  fs::copy_file(img, to + ".img", fs::copy_options::overwrite_existing);
  fs::copy_file(journal, to + ".journal", fs::copy_options::overwrite_existing);
}
void bringBack(const std::string& from, const std::string& img, const std::string& journal) {
  fs::copy_file(from + ".img", img, fs::copy_options::overwrite_existing);
  fs::copy_file(from + ".journal", journal, fs::copy_options::overwrite_existing);
}

bool loop(const std::string& dir, const Operation& op, int kills, std::mt19937_64& rng) {
  const std::string img = dir + "/arc.img";
  build(dir, op);
  const Inspection before = inspect(img);
  // The change run whole, several times: its result, and how long it takes.
  std::vector<Clock::duration> times(9);
  Inspection after;
  for (Clock::duration& took : times) {
    build(dir, op);
    if (runChild(dir, op, Clock::duration(-1), &took) != Outcome::Finished) {
      std::printf("%s: the change fails when run whole\n", op.name);
      return false;
    }
    after = inspect(img);
  }
  std::sort(times.begin(), times.end());
  const Clock::duration typical = times[times.size() / 2];
  if (!before.problem.empty() || !after.problem.empty() || before.entries == after.entries) {
    std::printf("%s: bad fixture (%s%s)\n", op.name, before.problem.c_str(), after.problem.c_str());
    return false;
  }

  std::uniform_int_distribution<Clock::rep> pick(0, typical.count());
  int killed = 0, finished = 0, asOld = 0, asNew = 0, bad = 0;
  g_putBack = 0;
  for (int attempt = 0; killed < kills && attempt < kills * 20; ++attempt) {
    build(dir, op);
    const Outcome outcome = runChild(dir, op, Clock::duration(pick(rng)));
    if (outcome == Outcome::Failed) {
      std::printf("%s: the change failed (attempt %d)\n", op.name, attempt);
      return false;
    }
    (outcome == Outcome::Killed ? killed : finished)++;
    std::string problem = libraryOpens(img) ? "" : "the library does not open it";
    const Inspection now = inspect(img);
    const bool isOld = now.entries == before.entries, isNew = now.entries == after.entries;
    if (problem.empty()) problem = now.problem;
    if (problem.empty() && static_cast<std::size_t>(IMGFileCount()) != now.entries.size())
      problem = "the library lists another count";
    if (problem.empty() && !isOld && !isNew) problem = "the directory is neither the old nor the new one";
    if (problem.empty() && outcome == Outcome::Finished && !isNew) problem = "a finished change left the old directory";
    if (!problem.empty()) {
      std::printf("%s: attempt %d (%s): %s\n", op.name, attempt,
                  outcome == Outcome::Killed ? "killed" : "finished", problem.c_str());
      if (bad++ == 0) fs::copy_file(img, dir + "/failed-" + op.name + ".img", fs::copy_options::overwrite_existing);
      continue;
    }
    (isNew ? asNew : asOld)++;
  }
  const auto us = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
  };
  std::printf("%-11s %d kills, %d runs finished first; left old %d (%d put back), new %d, bad %d "
              "(the change takes %lld us)\n",
              op.name, killed, finished, asOld, g_putBack, asNew, bad, us(typical));
  if (killed < kills) {
    std::printf("%s: only %d of %d runs were killed while running\n", op.name, killed, kills);
    return false;
  }

  // The change stopped with its new directory written: each opening puts
  // the old one back, and is killed while it does.
  const std::string journal = dir + "/.arc.img.journal", kept = dir + "/kept";
  build(dir, op);
  if (!stopOnceWritten(dir, op, before) || !fs::exists(journal) || inspect(img).entries == before.entries) {
    std::printf("%s: the stopped change left no directory to put back\n", op.name);
    return false;
  }
  keep(img, journal, kept);
  std::vector<Clock::duration> opens(9);
  for (Clock::duration& took : opens) {
    bringBack(kept, img, journal);
    took = openInChild(img, Clock::duration(-1)).took;
  }
  std::sort(opens.begin(), opens.end());
  const Clock::duration typicalOpen = opens[opens.size() / 2];
  std::uniform_int_distribution<Clock::rep> pickOpen(0, typicalOpen.count());
  int openingsKilled = 0, toldByKilled = 0, untold = 0, badAfter = 0;
  for (int attempt = 0; openingsKilled < kills && attempt < kills * 20; ++attempt) {
    bringBack(kept, img, journal);
    const Opening opening = openInChild(img, Clock::duration(pickOpen(rng)));
    openingsKilled += !opening.finished;
    toldByKilled += opening.told;
    const int putBackBefore = g_putBack;
    std::string problem = libraryOpens(img) ? "" : "the library does not open it";
    const Inspection now = inspect(img);
    if (problem.empty()) problem = now.problem;
    if (problem.empty() && now.entries != before.entries) problem = "the old directory is not back";
    if (problem.empty() && !opening.told && g_putBack == putBackBefore) problem = "no opening told of the put-back";
    if (problem == "no opening told of the put-back") {
      ++untold;
    } else if (!problem.empty()) {
      std::printf("%s: put-back %d (%s): %s\n", op.name, attempt, opening.finished ? "finished" : "killed",
                  problem.c_str());
      ++badAfter;
    }
  }
  std::printf("%-11s %d put-backs killed (%d told before the kill), bad %d, untold %d (a put-back takes %lld us)\n",
              op.name, openingsKilled, toldByKilled, badAfter, untold, us(typicalOpen));
  return bad == 0 && badAfter == 0 && untold == 0 && openingsKilled == kills;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 100;
  auto seed = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
  std::vector<const Operation*> chosen;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--kills" && i + 1 < argc) {
      kills = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sync") {
      g_sync = true;
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      auto it = std::find_if(std::begin(kOperations), std::end(kOperations),
                             [&](const Operation& op) { return arg == op.name; });
      if (it == std::end(kOperations)) {
        std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--sync] [add|delete|rename|replace|grow|big-add|big-delete|big-grow|"
                     "huge-add|huge-delete|huge-grow...]\n", argv[0]);
        return 2;
      }
      chosen.push_back(&*it);
    }
  }
  if (chosen.empty())
    for (const Operation& op : kOperations) chosen.push_back(&op);

  std::string tmpl = (fs::temp_directory_path() / "arkwell-kill-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 2;
  const std::string dir = tmpl;
  imgtest::writeBytes(dir + "/a.dff", imgtest::pattern(6000, 200));
  imgtest::writeBytes(dir + "/b.col", imgtest::pattern(2500, 201));
  IMGSetReportHook(&countReport, nullptr);
  IMGSetNoticeHook(&countPutBack, nullptr);

  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  std::mt19937_64 rng(seed);
  bool ok = true;
  for (const Operation* op : chosen) ok = loop(dir, *op, kills, rng) && ok;
  if (ok) fs::remove_all(dir);
  else std::printf("archives that failed are kept in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
