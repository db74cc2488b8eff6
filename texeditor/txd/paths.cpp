#include "texeditor/txd/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codepage/codepage.h"
#include "platform/locale/ascii_case.h"
#include "texeditor/txd/window_hooks.h"

namespace txd {

std::string addbackslash(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  return path + '/';
}

std::string stripextension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

namespace {

// Where the file name of the path begins: behind its last '/'.
std::size_t fileNameStart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The position of the '.' that starts the file name's extension, or npos.
std::size_t extensionDot(const std::string& path) {
  const auto dot = path.rfind('.');
  return dot != std::string::npos && dot >= fileNameStart(path) ? dot : std::string::npos;
}

// A mask as the games' home system reads it: '*' stands for any run of
// characters, '?' for any one, and every other character (brackets and
// backslashes too) for itself, letters in either case.
bool matchesmask(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  // Where the last '*' was and the name position it is trying to cover up to.
  std::size_t star = std::string_view::npos, covered = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      covered = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || locales::asciiLower(mask[m]) == locales::asciiLower(name[n]))) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++covered;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

std::string changefileext(const std::string& path, const std::string& ext) {
  return path.substr(0, std::min(extensionDot(path), path.size())) + ext;
}

std::string extractfilename(const std::string& path) { return path.substr(fileNameStart(path)); }

std::string imagenamefromfile(const std::string& path) {
  const std::size_t start = fileNameStart(path);
  return path.substr(start, std::min(extensionDot(path), path.size()) - start);
}

std::string lowerextension(const std::string& path) {
  const auto dot = extensionDot(path);
  return dot == std::string::npos ? std::string() : locales::asciiLower(std::string_view(path).substr(dot));
}

bool isbarename(const std::string& name) {
  constexpr std::string_view kNotInAName("/\0", 2);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kNotInAName) == std::string::npos;
}

namespace {

constexpr char kReplacement = '_';

}  // namespace

std::string filenamefromname(std::string_view name, bool* replaced) {
  return codepage::toUtf8(codepage::replaceControls(std::string(name), kReplacement, replaced));
}

std::string namefromfilename(std::string_view filename, bool* replaced) {
  return codepage::replaceControls(codepage::fromUtf8(filename, kReplacement, replaced), kReplacement, replaced);
}

std::optional<std::string> barefilename(std::string_view name) {
  bool replaced = false;
  std::string file = filenamefromname(name, &replaced);
  if (replaced || !isbarename(file)) return std::nullopt;
  return file;
}

bool fileexists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void listfiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) {
  // The separator is always inserted; a doubled one names the same folder.
  const std::string directory = folder + '/';
  const std::string pattern = mask == "*.*" ? "*" : mask;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
  if (!dir) return;
  while (const dirent* entry = readdir(dir.get())) {
    if (!matchesmask(entry->d_name, pattern)) continue;
    runprocessmessages();
    list.emplace_back(entry->d_name);
  }
}

namespace {

// A folder only this user can enter: created with mode 0700, or an existing
// one that is a real folder (not a link) owned by this user.
bool isPrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace

std::string gettemppath() {
  // The system folder ($TMPDIR, as QDir::tempPath() reports it) is shared by
  // every user here, so the program's fixed temporary names ("temp.txd",
  // "test.bmp") live in a folder of this user's own inside it, as a per-user
  // temporary folder would hold them: nobody else can plant a link there.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string own = addbackslash(base) + "tessary-" + std::to_string(::getuid());
  if (isPrivateFolder(own)) return addbackslash(own);
  // Someone else holds that name: take a fresh private folder for this run.
  static std::string fresh;
  if (fresh.empty()) {
    std::string tmpl = own + "-XXXXXX";
    if (::mkdtemp(tmpl.data())) fresh = tmpl;
  }
  return fresh.empty() ? addbackslash(base) : addbackslash(fresh);
}

namespace {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string dataHome() {
  if (const char* v = std::getenv("XDG_DATA_HOME"); v && v[0] == '/') return v;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share";
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return std::string(pw->pw_dir) + "/.local/share";
  return "/tmp";
}

bool isWritableFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string templatesfolder(const std::string& programfolder) {
  const std::string beside = addbackslash(programfolder) + "templates";
  if (isWritableFolder(beside) || (::mkdir(beside.c_str(), 0777) == 0 && isWritableFolder(beside)))
    return addbackslash(beside);
  const std::string own = dataHome() + "/tessary/templates";
  std::error_code ignored;
  std::filesystem::create_directories(own, ignored);
  return addbackslash(own);
}

}  // namespace txd

namespace txd {

std::string templatefilepath(const std::string& folder, const std::string& name) {
  // Both separators a user may type are refused, as is "..", so that the
  // typed name can only name a file directly inside the folder.
  if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) return {};
  const std::string file = changefileext(name, ".template");
  if (!isbarename(file)) return {};
  return addbackslash(folder) + file;
}

bool renamenoreplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link fails on a
  // taken name just the same, and the old name goes once the new one holds.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace txd
