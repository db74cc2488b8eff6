/*
 * Reads back, with its own small parsers, what a freedesktop desktop would run to open a file: the
 * type by suffix glob, the default entry id from mimeapps.list, the entry's Exec value, and that
 * value as an argv. openCommand chains these in that order and returns an empty argv at the first
 * step that finds nothing.
 */
#include "tests/platform/shell/desktop_reader.h"

#include <fstream>
#include <sstream>

#include "platform/locale/ascii_case.h"
#include "platform/xdg/base_dirs.h"

namespace desktop_reader {
namespace {

// A file that cannot be opened gives no lines rather than an error, so every lookup on it finds
// nothing.
std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::optional<std::string> keyIn(const std::string& path, const std::string& section, const std::string& key) {
  bool in = false;
  for (const auto& l : lines(path)) {
    // Each line starting with '[' is a header; matching turns on only under the exact header of
    // section, so a section written twice is searched in both places.
    if (!l.empty() && l.front() == '[') {
      in = l == "[" + section + "]";
      continue;
    }
    // Only "key=" with no space before '=' matches; the first such line wins and its value is
    // returned untrimmed.
    if (in && l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> expandExec(const std::string& execValue, const std::string& file) {
  // First the string escapes of the key file, then the Exec quoting.
  std::string s;
  for (std::size_t i = 0; i < execValue.size(); ++i) {
    char c = execValue[i];
    if (c == '\\' && i + 1 < execValue.size()) {
      char e = execValue[++i];
      s.push_back(e == 's' ? ' ' : e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
    } else {
      s.push_back(c);
    }
  }
  std::vector<std::string> argv;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::string arg;
    if (s[i] == '"') {
      // Inside quotes a backslash keeps the next character as it is; a quote that never closes
      // runs to the end of the string.
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        arg.push_back(s[i]);
      }
      ++i;
      // %% stays a literal percent sign inside quotes too.
      std::string out;
      for (std::size_t k = 0; k < arg.size(); ++k) {
        out.push_back(arg[k]);
        if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
      }
      argv.push_back(out);
      continue;
    }
    for (; i < s.size() && s[i] != ' '; ++i) arg.push_back(s[i]);
    // Only a bare unquoted %f token becomes the file; other field codes stay as written.
    if (arg == "%f") {
      argv.push_back(file);
      continue;
    }
    std::string out;
    for (std::size_t k = 0; k < arg.size(); ++k) {
      out.push_back(arg[k]);
      if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
    }
    argv.push_back(out);
  }
  return argv;
}

std::optional<std::string> mimeTypeOf(const std::string& fileName) {
  std::vector<std::string> dirs{xdg::dataHome()};
  for (const std::string& d : xdg::dataDirs()) dirs.push_back(d);
  // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole name is used.
  std::string name = locales::asciiLower(fileName.substr(fileName.rfind('/') + 1));
  for (const auto& d : dirs) {
    for (const auto& l : lines(d + "/mime/globs2")) {
      std::stringstream f(l);
      std::string weight, type, glob;
      std::getline(f, weight, ':');
      std::getline(f, type, ':');
      std::getline(f, glob, ':');
      // Only globs of '*' plus a literal suffix match, e.g. "*.gxt" compares the last 4 characters
      // of the lowered name; the weight field is read but not used, so the first hit in
      // $XDG_DATA_HOME, then the other folders in order, wins.
      if (glob.size() > 1 && glob[0] == '*' && glob.find_first_of("*?[", 1) == std::string::npos &&
          name.size() >= glob.size() - 1 && name.compare(name.size() - (glob.size() - 1), std::string::npos,
                                                         glob.substr(1)) == 0)
        return type;
    }
  }
  return std::nullopt;
}

std::optional<std::string> defaultFor(const std::string& type) {
  auto v = keyIn(xdg::configHome() + "/mimeapps.list", "Default Applications", type);
  if (!v) return std::nullopt;
  // "a.desktop;b.desktop;" gives "a.desktop"; with no ';' find gives npos and the whole value is
  // kept.
  return v->substr(0, v->find(';'));
}

std::optional<std::string> desktopKey(const std::string& id, const std::string& key) {
  return keyIn(xdg::dataHome() + "/applications/" + id, "Desktop Entry", key);
}

std::vector<std::string> openCommand(const std::string& file) {
  auto type = mimeTypeOf(file);
  if (!type) return {};
  auto id = defaultFor(*type);
  if (!id) return {};
  auto exec = desktopKey(*id, "Exec");
  if (!exec) return {};
  return expandExec(*exec, file);
}

}  // namespace desktop_reader
