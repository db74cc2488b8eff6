#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/layering/include_rules.h"

namespace fs = std::filesystem;

namespace {

// The header named by an #include line, as written between the quotes or
// angle brackets; nothing for other lines.
std::optional<std::string> includedHeader(std::string_view line) {
  auto skipBlanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (line.empty() || line.front() != '#') return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (line.substr(0, 7) != "include") return std::nullopt;
  line.remove_prefix(7);
  skipBlanks();
  if (line.empty() || (line.front() != '<' && line.front() != '"')) return std::nullopt;
  const char close = line.front() == '<' ? '>' : '"';
  line.remove_prefix(1);
  std::size_t end = line.find(close);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, end));
}

}  // namespace

TEST(Layering, Rules) {
  struct Case {
    const char* file;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"texeditor/txd/paths.cpp", "platform/stream/file_io.h", true},
      {"texeditor/txd/paths.cpp", "QString", false},
      {"texeditor/dff/dff_loader.cpp", "QtWidgets/QWidget", false},
      {"texeditor/imageio/png_file.cpp", "texeditor/ui/main_window.h", false},
      {"textedit/gxt/gxt_model.cpp", "textedit/ui/tfrm_quillet.h", false},
      {"textedit/gxt/gxt_model.cpp", "platform/widgets/wait_cursor.h", false},
      {"textedit/gxt/gxt_model.cpp", "platform/codepage/codepage_qt.h", false},
      {"platform/dialogs/dialogs.cpp", "platform/dialogs/qt_dialogs.h", false},
      {"platform/dialogs/qt_dialogs.cpp", "QFileDialog", true},
      {"platform/resources/form_reader.cpp", "QWidget", true},
      {"platform/resources/resource_module.cpp", "QString", false},
      {"platform/shell/association.cpp", "textedit/ui/settings.h", false},
      {"platform/registry/hive.cpp", "tests/support/scripted.h", false},
      {"textedit/ui/tfrm_quillet.cpp", "QMainWindow", true},
      {"textedit/ui/tfrm_quillet.cpp", "texeditor/txd/paths.h", false},
      {"texeditor/ui/main_window.cpp", "textedit/gxt/gxt_model.h", false},
      {"texeditor/ui/main_window.cpp", "platform/widgets/splitter.h", true},
      {"apps/quilletedit/main.cpp", "textedit/ui/tfrm_quillet.h", true},
      {"apps/quilletedit/main.cpp", "texeditor/txd/paths.h", false},
      {"apps/tessary/main.cpp", "texeditor/ui/main_window.h", true},
      {"apps/gxtdump/main.cpp", "apps/quilletedit/main.h", false},
      {"apps/newtool/main.cpp", "platform/texts/texts.h", false},
      {"tests/texeditor/txd/paths_test.cpp", "QString", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!layering::brokenRule(c.file, c.header).has_value(), c.allowed) << c.file << " -> " << c.header;
}

// Every #include line of the shipped sources, checked against the rules; a
// failure names the file, the line and the rule.
TEST(Layering, SourceTreeKeepsTheLayers) {
  const fs::path root = fs::path(SOURCE_ROOT_DIR);
  int files = 0;
  for (const char* top : {"platform", "textedit", "texeditor", "apps"}) {
    if (!fs::exists(root / top)) continue;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c")) sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& path : sources) {
      ++files;
      const std::string rel = fs::relative(path, root).generic_string();
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::optional<std::string> header = includedHeader(line);
        if (!header) continue;
        if (auto rule = layering::brokenRule(rel, *header))
          ADD_FAILURE() << rel << ":" << number << ": " << line << "\n  " << *rule;
      }
    }
  }
  EXPECT_GT(files, 100);
}
