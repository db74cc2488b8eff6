// The path rules the commands share: extension change, file name, lower-cased
// extension, bare names, and where templates live.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "tests/support/test_helpers.h"
#include "texeditor/txd/paths.h"

namespace {

namespace fs = std::filesystem;

// Only the part after the last '/' is searched for a point: "/my.dir/file" gains ".txd" instead of
// being cut inside the folder name. The old extension is replaced whatever its case, so
// "/g/cars.TXD" becomes "/g/cars.txd". The new extension is appended as given, so "/tmp/test.bmp"
// with "a.bmp" gives "/tmp/testa.bmp".
TEST(PathRules, ExtensionChangeLooksAtTheFileNameOnly) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/t/my.brick", ".template", "/t/my.template"},
      {"/t/brick", ".template", "/t/brick.template"},
      {"/t/", ".template", "/t/.template"},  // an empty name typed
      {"/t/.template", ".template", "/t/.template"},
      {"/t/a.b.c", ".template", "/t/a.b.template"},
      {"/my.dir/file", ".txd", "/my.dir/file.txd"},  // a '.' in a folder never counts
      {"/g/cars.TXD", ".txd", "/g/cars.txd"},
      {"/g/name.", ".txd", "/g/name.txd"},
      {"/tmp/test.bmp", "a.bmp", "/tmp/testa.bmp"},
      {"tessary", ".FRA", "tessary.FRA"},
  };
  for (const auto& [path, ext, out] : cases) EXPECT_EQ(txd::changefileext(path, ext), out) << path;
}

// extractfilename keeps everything after the last '/'. lowerextension starts at the last point of
// that name and lower-cases only ASCII letters, so the byte 0xC9 in "T\xC9X" stays as it is. A
// name without a point, or a path ending in '/', gives an empty extension.
TEST(PathRules, FileNameAndLowerCasedExtension) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/gta/models/cars.txd", "cars.txd", ".txd"},
      {"/gta/models/CARS.TXD", "CARS.TXD", ".txd"},
      {"/gta/models/cars.Txd.bak", "cars.Txd.bak", ".bak"},
      {"/gta.sa/models/cars", "cars", ""},
      {"cars.txd", "cars.txd", ".txd"},
      {"/gta/", "", ""},
      {"/gta/.txd", ".txd", ".txd"},
      {"/gta/caf\xC9.T\xC9X", "caf\xC9.T\xC9X", ".t\xC9x"},  // only A to Z change
  };
  for (const auto& [path, name, ext] : cases) {
    EXPECT_EQ(txd::extractfilename(path), name) << path;
    EXPECT_EQ(txd::lowerextension(path), ext) << path;
  }
}

// Names made of points and other characters pass as long as the whole name is not "." or "..", and
// a backslash counts as an ordinary character. An empty name, any '/', or an embedded NUL (the
// three-byte string built with its length) is refused.
TEST(PathRules, BareNamesStayInsideTheirFolder) {
  for (const char* ok : {"wheel.tga", ".tga", "...tga", "a..b.png", "caf\xE9.bmp", "back\\slash.tga"})
    EXPECT_TRUE(txd::isbarename(ok)) << ok;
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../wheel.tga", "sub/wheel.tga", "/etc/passwd", "wheel.tga/",
                                std::string("a\0b", 3)})
    EXPECT_FALSE(txd::isbarename(bad)) << bad;
}

// Each test gets XDG_DATA_HOME pointed into a fresh scratch folder, and the caller's value is
// restored afterwards, so the fallback location always lands under root/data.
class TemplatesFolder : public testing::Test {
 protected:
  void SetUp() override {
    root = test_helpers::freshDir(TEST_BINARY_DIR, "templates_folder");
    const char* old = std::getenv("XDG_DATA_HOME");
    saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  }
  void TearDown() override {
    if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    // The second test may leave "program" without write permission, so write permission is added
    // back before remove_all runs; errors go to ignored because the folder may not exist.
    fs::permissions(root / "program", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }
  fs::path root;
  std::optional<std::string> saved;
  std::error_code ignored;
};

// When the program folder can hold a "templates" subfolder, templatesfolder creates it and returns
// it with a trailing '/'. The program folder gives the same result with or without its own
// trailing '/'.
TEST_F(TemplatesFolder, BesideTheProgramWhenThatFolderIsWritable) {
  fs::create_directories(root / "program");
  const std::string expected = (root / "program" / "templates").string() + "/";
  EXPECT_EQ(txd::templatesfolder((root / "program").string()), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  // A second start finds the folder there.
  EXPECT_EQ(txd::templatesfolder((root / "program").string() + "/"), expected);
}

// The program folder is made unusable in two ways. First, a regular file already takes the name
// "templates", and that file must be left in place. Second, the folder has no write permission,
// and nothing may be created in it. Both cases fall back to tessary/templates under XDG_DATA_HOME.
TEST_F(TemplatesFolder, UnderTheUsersDataWhenNoneCanBeKeptBesideTheProgram) {
  const std::string expected = (root / "data" / "tessary" / "templates").string() + "/";
  // The name is taken by a file.
  fs::create_directories(root / "program");
  std::ofstream(root / "program" / "templates") << "x";
  EXPECT_EQ(txd::templatesfolder((root / "program").string()), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_TRUE(fs::is_regular_file(root / "program" / "templates"));
  fs::remove(root / "program" / "templates");

  // Permission bits do not stop root, so the read-only half cannot be checked when the test runs
  // as root.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::permissions(root / "program", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(txd::templatesfolder((root / "program").string()), expected);
  EXPECT_FALSE(fs::exists(root / "program" / "templates"));
}

}  // namespace
