#include "platform/shell/association.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/locale/ascii_case.h"
#include "platform/registry/registry.h"
#include "platform/shell/exec_line.h"
#include "platform/shell/keyfile.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "platform/xdg/base_dirs.h"

extern char** environ;

namespace shell {
namespace {

namespace fs = std::filesystem;
using registry::Registry;
using registry::Root;

constexpr char kPrefix[] = "assoc-";
constexpr char kStateKey[] = "\\Software\\Corvane Software\\Shell Integration";
constexpr char kDefaults[] = "Default Applications";
constexpr char kAdded[] = "Added Associations";

using locales::asciiLower;

// Characters that may stand in a file name or MIME subtype.
std::string safeName(std::string_view s) {
  std::string out;
  for (char c : s) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_';
    out.push_back(ok ? c : '_');
  }
  return out;
}

std::optional<std::string> readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the file when its content differs; true when it was written.
bool writeIfChanged(const std::string& path, const std::string& text) {
  if (readText(path) == text) return false;
  fs::create_directories(fs::path(path).parent_path());
  stream::writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return true;
}

// Runs a desktop database tool when it is installed; its output is not ours.
void runTool(const char* tool, const std::string& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string name = tool;
  std::vector<char*> argv{name.data(), const_cast<char*>(dir.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, tool, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// A default value read without letting a value of the wrong type stop the
// publication.
std::string defaultValue(Registry& reg) {
  try {
    return reg.readString("");
  } catch (const texts::Error&) {
    return {};
  }
}

struct Handler {
  std::string className;
  std::string description;
  std::vector<std::string> command;  // program first
  std::string icon;          // the program's own icon, for its desktop entry
  std::string documentIcon;  // the DefaultIcon: the icon of the type's files
};

// The icon that an icon location ("\"/path/prog\",0") gives on the desktop:
// an image file it names, for the program's own icon (group 0) an image
// beside the program named like it, else the theme icon of that icon group
// of the program (programIconName).
std::string iconFor(std::string value, const std::string& program) {
  int index = 0;
  std::size_t comma = value.rfind(',');
  if (comma != std::string::npos && value.find_first_not_of("-0123456789", comma + 1) == std::string::npos) {
    if (value.size() - comma <= 4) index = std::atoi(value.c_str() + comma + 1);
    value.resize(comma);
  }
  std::string path;
  for (char c : value) {
    if (c != '"') path.push_back(c);
  }
  if (path.empty()) path = program;
  std::error_code ec;
  auto isImage = [](const fs::path& p) {
    std::string ext = asciiLower(p.extension().string());
    return ext == ".png" || ext == ".svg" || ext == ".svgz" || ext == ".xpm";
  };
  fs::path p(path);
  if (isImage(p) && fs::is_regular_file(p, ec)) return path;
  if (index == 0) {
    for (const char* ext : {".png", ".svg"}) {
      fs::path beside = p.parent_path() / (p.stem().string() + ext);
      if (p.extension().empty()) beside = p.parent_path() / (p.filename().string() + ext);
      if (fs::is_regular_file(beside, ec)) return beside.string();
    }
  }
  return programIconName(p.stem().string(), std::max(index, 0));
}

// The command key of the class's default verb: the verb the class's "shell"
// key names as its default value when that verb exists, else "open".
std::string defaultVerbCommand(const std::string& className) {
  std::string shellKey = "\\" + className + "\\shell";
  Registry verbs(Root::ClassesRoot);
  if (verbs.openKey(shellKey, false)) {
    std::string verb = defaultValue(verbs);
    if (!verb.empty() && verb.find('\\') == std::string::npos && verbs.keyExists(verb + "\\command"))
      return shellKey + "\\" + verb + "\\command";
  }
  return shellKey + "\\open\\command";
}

std::optional<Handler> handlerOf(std::string_view extension) {
  Registry cr(Root::ClassesRoot);
  if (!cr.openKey("\\" + std::string(extension), false)) return std::nullopt;
  Handler h;
  h.className = defaultValue(cr);
  if (h.className.empty() || !cr.openKey("\\" + h.className, false)) return std::nullopt;
  h.description = defaultValue(cr);
  if (!cr.openKey(defaultVerbCommand(h.className), false)) return std::nullopt;
  h.command = splitWindowsCommand(defaultValue(cr));
  // Only a program that exists and may be run is published: a command that
  // does not split into the program it names (a path holding a quote) then
  // starts nothing.
  if (h.command.empty() || h.command.front().empty() || h.command.front().front() != '/' ||
      ::access(h.command.front().c_str(), X_OK) != 0)
    return std::nullopt;
  std::string icon;
  if (cr.openKey("\\" + h.className + "\\DefaultIcon", false)) icon = defaultValue(cr);
  h.icon = iconFor("", h.command.front());
  h.documentIcon = iconFor(icon, h.command.front());
  return h;
}

// The extensions of HKEY_CLASSES_ROOT that name `className`.
std::vector<std::string> extensionsOf(std::string_view className) {
  std::vector<std::string> out;
  Registry cr(Root::ClassesRoot);
  for (const auto& name : cr.keyNames()) {
    if (name.empty() || name.front() != '.') continue;
    Registry ext(Root::ClassesRoot);
    if (ext.openKey("\\" + name, false) && registry::sameName(defaultValue(ext), className)) out.push_back(name);
  }
  return out;
}

// The MIME type the installed desktop already gives "*.ext".
std::optional<std::string> knownMimeType(std::string_view extension) {
  std::string pattern = "*" + asciiLower(extension);
  for (const auto& dir : xdg::dataDirs()) {
    auto text = readText(dir + "/mime/globs2");
    if (!text) continue;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
      // weight:type:glob[:flags]
      std::size_t a = line.find(':');
      std::size_t b = a == std::string::npos ? a : line.find(':', a + 1);
      if (b == std::string::npos || line.front() == '#') continue;
      std::size_t c = line.find(':', b + 1);
      std::string glob = line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
      if (asciiLower(glob) == pattern) return line.substr(a + 1, b - a - 1);
    }
  }
  return std::nullopt;
}

std::string xmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string mimePackage(const std::string& type, const Handler& h, std::string_view extension) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + xmlEscape(type) + "\">\n";
  if (!h.description.empty()) out += "    <comment>" + xmlEscape(h.description) + "</comment>\n";
  // A theme icon name only: the MIME database takes no file paths.
  if (h.documentIcon.find('/') == std::string::npos)
    out += "    <icon name=\"" + xmlEscape(h.documentIcon) + "\"/>\n";
  out += "    <glob pattern=\"*" + xmlEscape(asciiLower(extension)) + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
  return out;
}

std::map<std::string, std::string>& programTitles() {
  static std::map<std::string, std::string> titles;
  return titles;
}

// Comments given in this process for classes whose key holds no description,
// by the class name with its ASCII letters lower-cased, as the registry
// compares them.
std::map<std::string, std::string>& typeComments() {
  static std::map<std::string, std::string> comments;
  return comments;
}

// The description the desktop shows for the handler's files: the class's
// own, else the comment given in this process, else the one its entry
// already carries (so that a publication by another program keeps it).
std::string commentOf(const Handler& h, const std::string& entryPath) {
  if (!h.description.empty()) return h.description;
  auto given = typeComments().find(asciiLower(h.className));
  if (given != typeComments().end()) return given->second;
  if (auto text = readText(entryPath)) return KeyFile::parse(*text).get("Desktop Entry", "Comment").value_or("");
  return {};
}

// The title of the handler's program: the one it gave in this process, else
// the one its entry already carries, else the program file's name.
std::string titleOf(const Handler& h, const std::string& entryPath) {
  auto given = programTitles().find(h.command.front());
  if (given != programTitles().end()) return given->second;
  if (auto text = readText(entryPath)) {
    KeyFile entry = KeyFile::parse(*text);
    auto wmClass = entry.get("Desktop Entry", "StartupWMClass");
    auto name = entry.get("Desktop Entry", "Name");
    if (wmClass && name && *wmClass == *name && !name->empty()) return *name;
  }
  return fs::path(h.command.front()).filename().string();
}

std::string desktopEntry(const Handler& h, const std::vector<std::string>& mimeTypes, const std::string& title) {
  std::string out = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  out += "Name=" + desktopString(title) + "\n";
  out += "StartupWMClass=" + desktopString(title) + "\n";
  if (!h.description.empty()) out += "Comment=" + desktopString(h.description) + "\n";
  out += "Exec=" + desktopExec(h.command) + "\n";
  out += "Icon=" + desktopString(h.icon) + "\n";
  out += "MimeType=";
  for (const auto& t : mimeTypes) out += t + ";";
  out += "\nNoDisplay=true\nTerminal=false\n";
  return out;
}

std::string mimeappsPath() { return xdg::configHome() + "/mimeapps.list"; }

KeyFile loadMimeapps() { return KeyFile::parse(readText(mimeappsPath()).value_or("")); }

// Puts `id` first in the type's Added Associations, or takes it out.
void setAdded(KeyFile& f, const std::string& type, const std::string& id, bool present) {
  std::vector<std::string> items;
  if (present) items.push_back(id);
  for (auto& item : splitList(f.get(kAdded, type).value_or(""))) {
    if (item != id) items.push_back(item);
  }
  if (items.empty()) {
    f.remove(kAdded, type);
    return;
  }
  std::string value;
  for (const auto& i : items) value += i + ";";
  f.set(kAdded, type, value);
}

std::string firstOf(const std::optional<std::string>& list) {
  if (!list) return {};
  auto items = splitList(*list);
  return items.empty() ? std::string() : items.front();
}

std::string packagePath(std::string_view extension) {
  return xdg::dataHome() + "/mime/packages/" + kPrefix + safeName(asciiLower(extension.substr(1))) + ".xml";
}

// What was published for an extension, as its state key remembers it.
struct Published {
  std::string type, id, previous;
};

std::optional<Published> publishedFor(std::string_view extension) {
  Registry state;
  if (!state.openKey(std::string(kStateKey) + "\\" + std::string(extension), false)) return std::nullopt;
  Published p;
  try {
    p.type = state.readString("MimeType");
    p.id = state.readString("Desktop");
    p.previous = state.readString("PreviousDefault");
  } catch (const texts::Error&) {
  }
  return p;
}

// Removes a file this code installed and, when it was there, runs the
// database tool on `folder`. A failure to remove it is raised.
void removeInstalled(const std::string& path, const char* tool, const std::string& folder) {
  if (fs::remove(path)) runTool(tool, folder);
}

// Removes the desktop entry `id` unless another extension other than
// `extension` is still published with it: without the entry, its MimeType
// and Exec no longer offer the program for the files it was made for.
void removeEntryIfUnused(const std::string& id, std::string_view extension) {
  if (id.rfind(kPrefix, 0) != 0 || id.find('/') != std::string::npos) return;
  Registry state;
  if (state.openKey(kStateKey, false)) {
    for (const auto& other : state.keyNames()) {
      if (registry::sameName(other, extension)) continue;
      auto p = publishedFor(other);
      if (p && p->id == id) return;
    }
  }
  removeInstalled(xdg::dataHome() + "/applications/" + id, "update-desktop-database", xdg::dataHome() + "/applications");
}

void publish(std::string_view extension, const Handler& h) {
  std::string type = mimeTypeFor(extension);
  std::string id = desktopIdFor(h.className);
  std::string dataHome = xdg::dataHome();
  std::string entryPath = dataHome + "/applications/" + id;
  Handler described = h;
  described.description = commentOf(h, entryPath);

  if (!knownMimeType(extension)) {
    if (writeIfChanged(packagePath(extension), mimePackage(type, described, extension)))
      runTool("update-mime-database", dataHome + "/mime");
  }
  std::vector<std::string> types;
  for (const auto& ext : extensionsOf(h.className)) types.push_back(mimeTypeFor(ext));
  if (writeIfChanged(entryPath, desktopEntry(described, types, titleOf(h, entryPath))))
    runTool("update-desktop-database", dataHome + "/applications");

  const std::optional<Published> before = publishedFor(extension);
  KeyFile apps = loadMimeapps();
  auto current = apps.get(kDefaults, type);
  Registry state;
  if (!state.openKey(std::string(kStateKey) + "\\" + std::string(extension), true))
    texts::raise(texts::RegistrySetFailed, {std::string(extension)});
  if (firstOf(current).rfind(kPrefix, 0) != 0) state.writeString("PreviousDefault", current.value_or(""));
  state.writeString("MimeType", type);
  state.writeString("Desktop", id);
  state.closeKey();
  apps.set(kDefaults, type, id + ";");
  setAdded(apps, type, id, true);
  // The extension named another class before: that class's entry no longer
  // offers the program for these files.
  if (before && !before->id.empty() && before->id != id) setAdded(apps, type, before->id, false);
  writeIfChanged(mimeappsPath(), apps.text());
  if (before && !before->id.empty() && before->id != id) removeEntryIfUnused(before->id, extension);
}

// Gives back what publish installed for the extension: the default returns
// to what it was, and the desktop entry (unless another extension still
// uses it) and the MIME package go, so that no file manager still offers the
// program for these files.
void withdraw(std::string_view extension) {
  const std::optional<Published> p = publishedFor(extension);
  if (!p) return;
  if (!p->type.empty() && !p->id.empty()) {
    KeyFile apps = loadMimeapps();
    if (firstOf(apps.get(kDefaults, p->type)) == p->id) {
      if (p->previous.empty()) {
        apps.remove(kDefaults, p->type);
      } else {
        apps.set(kDefaults, p->type, p->previous);
      }
    }
    setAdded(apps, p->type, p->id, false);
    writeIfChanged(mimeappsPath(), apps.text());
  }
  Registry state;
  state.deleteKey(std::string(kStateKey) + "\\" + std::string(extension));
  if (!p->id.empty()) removeEntryIfUnused(p->id, extension);
  removeInstalled(packagePath(extension), "update-mime-database", xdg::dataHome() + "/mime");
}

}  // namespace

void describeProgram(const std::string& programPath, const std::string& title) {
  programTitles()[programPath] = title;
}

void describeFileType(std::string_view className, const std::string& comment) {
  typeComments()[asciiLower(className)] = comment;
}

void installIcon(std::string_view name, std::string_view svg) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return;
  std::string path = xdg::dataHome() + "/icons/hicolor/scalable/apps/" + std::string(name) + ".svg";
  writeIfChanged(path, std::string(svg));
}

std::string desktopIdFor(std::string_view className) { return kPrefix + safeName(className) + ".desktop"; }

std::string mimeTypeFor(std::string_view extension) {
  if (auto known = knownMimeType(extension)) return *known;
  return "application/x-" + safeName(asciiLower(extension.substr(extension.empty() ? 0 : 1)));
}

std::string programIconName(std::string_view program, int group) {
  std::string name = safeName(program);
  return group <= 0 ? name : name + "-" + std::to_string(group);
}

void installThemeIcon(std::string_view context, std::string_view name, std::string_view svg) {
  if (name.empty() || safeName(name) != name || name.front() == '.' || safeName(context) != context ||
      context.empty() || context.front() == '.')
    throw std::invalid_argument("not a bare icon name: " + std::string(context) + "/" + std::string(name));
  writeIfChanged(xdg::dataHome() + "/icons/hicolor/scalable/" + std::string(context) + "/" + std::string(name) + ".svg",
                 std::string(svg));
}

namespace {

// Whether a desktop entry or MIME package of the user's names the icon.
bool iconInUse(const std::string& name) {
  std::error_code ec;
  const fs::path applications = xdg::dataHome() + "/applications";
  for (fs::directory_iterator it(applications, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".desktop") continue;
    const auto text = readText(it->path().string());
    if (text && KeyFile::parse(*text).get("Desktop Entry", "Icon") == name) return true;
  }
  const fs::path packages = xdg::dataHome() + "/mime/packages";
  const std::string quoted = "name=\"" + xmlEscape(name) + "\"";
  for (fs::directory_iterator it(packages, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".xml") continue;
    const auto text = readText(it->path().string());
    if (!text) continue;
    for (const char* element : {"<icon ", "<generic-icon "})
      if (text->find(element + quoted) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

void removeThemeIconIfUnused(std::string_view context, std::string_view name) {
  if (name.empty() || safeName(name) != name || name.front() == '.' || safeName(context) != context ||
      context.empty() || context.front() == '.')
    return;
  const std::string icon(name);
  if (iconInUse(icon)) return;
  std::error_code ec;
  const std::string path = xdg::dataHome() + "/icons/hicolor/scalable/" + std::string(context) + "/" + icon + ".svg";
  fs::remove(path, ec);
  if (ec) std::fprintf(stderr, "shell: removing %s failed: %s\n", path.c_str(), ec.message().c_str());
}

void publishAssociation(std::string_view extension) {
  if (extension.size() < 2 || extension.front() != '.' || extension.find_first_of("/\\") != std::string_view::npos)
    return;
  try {
    if (auto h = handlerOf(extension)) {
      publish(extension, *h);
    } else {
      withdraw(extension);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shell: publishing %.*s failed: %s\n", static_cast<int>(extension.size()),
                 extension.data(), e.what());
  }
}

void notifyAssociationsChanged() {
  std::set<std::string> extensions;
  for (const auto& name : Registry(Root::ClassesRoot).keyNames()) {
    if (!name.empty() && name.front() == '.') extensions.insert(name);
  }
  Registry state;
  if (state.openKey(kStateKey, false)) {
    for (const auto& name : state.keyNames()) extensions.insert(name);
  }
  for (const auto& ext : extensions) publishAssociation(ext);
}

}  // namespace shell
