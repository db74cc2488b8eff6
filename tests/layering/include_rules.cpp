#include "tests/layering/include_rules.h"

#include <array>

namespace layering {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view fileName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

constexpr std::array<std::string_view, 6> kFormatLibraries = {
    "textedit/gxt/", "texeditor/txd/", "texeditor/imaging/", "texeditor/imageio/", "texeditor/dff/", "texeditor/archive/",
};

// The programs of apps/ and the program folder each belongs to.
struct App {
  std::string_view folder, program;
};
constexpr std::array<App, 4> kApps = {{
    {"apps/quilletedit/", "textedit/"},
    {"apps/gxtdump/", "textedit/"},
    {"apps/tessary/", "texeditor/"},
    {"apps/txddump/", "texeditor/"},
}};

bool isQtHeader(std::string_view header) {
  // <QString>, <QtWidgets/QWidget>, <qglobal.h>: Qt's headers all start with
  // a Q followed by an upper-case letter, "Qt" or "q" plus a lower-case name.
  if (header.size() < 2) return false;
  if (header[0] == 'Q' && ((header[1] >= 'A' && header[1] <= 'Z') || header[1] == 't')) return true;
  return startsWith(header, "qglobal") || startsWith(header, "qobject");
}

bool isWindowHeader(std::string_view header) {
  return startsWith(header, "platform/widgets/") || header.find("/ui/") != std::string_view::npos;
}

// Files of platform/ that adapt a library to Qt and may use it.
bool isQtAdaptor(std::string_view path) {
  if (!startsWith(path, "platform/")) return false;
  std::string_view name = fileName(path);
  return name.find("_qt.") != std::string_view::npos || startsWith(name, "qt_") ||
         startsWith(path, "platform/resources/form_reader.") || startsWith(path, "platform/dxt/about_window.cpp") ||
         startsWith(path, "platform/widgets/");
}

bool isQtFree(std::string_view file) {
  for (std::string_view lib : kFormatLibraries)
    if (startsWith(file, lib)) return true;
  return startsWith(file, "platform/") && !isQtAdaptor(file);
}

}  // namespace

bool isChecked(std::string_view file) {
  for (std::string_view top : {"platform/", "textedit/", "texeditor/", "apps/"})
    if (startsWith(file, top)) return true;
  return false;
}

std::optional<std::string> brokenRule(std::string_view file, std::string_view header) {
  if (!isChecked(file)) return std::nullopt;
  for (std::string_view test : {"tests/", "bench/", "fuzz/"})
    if (startsWith(header, test)) return "a shipped file includes nothing of tests/, bench/ or fuzz/";
  if (isQtFree(file)) {
    if (isQtHeader(header)) return "a Qt-free library includes no Qt header";
    if (isWindowHeader(header)) return "a Qt-free library includes no window header";
    if (isQtAdaptor(header)) return "a Qt-free library includes no Qt adaptor";
  }
  if (startsWith(file, "platform/")) {
    for (std::string_view program : {"textedit/", "texeditor/", "apps/"})
      if (startsWith(header, program)) return "platform/ includes nothing of the programs";
    return std::nullopt;
  }
  if (startsWith(file, "textedit/") && startsWith(header, "texeditor/"))
    return "textedit/ includes nothing of texeditor/";
  if (startsWith(file, "texeditor/") && startsWith(header, "textedit/"))
    return "texeditor/ includes nothing of textedit/";
  if (startsWith(file, "apps/")) {
    const App* app = nullptr;
    for (const App& a : kApps)
      if (startsWith(file, a.folder)) app = &a;
    if (!app) return "a program in apps/ the layering rules do not know: name its program folder";
    for (std::string_view program : {"textedit/", "texeditor/"})
      if (startsWith(header, program) && program != app->program) return "a program includes nothing of the other program";
    if (startsWith(header, "apps/") && !startsWith(header, app->folder))
      return "a program includes nothing of another program in apps/";
  }
  return std::nullopt;
}

}  // namespace layering
