/*
 * Tests the txd path helpers: adding a separator, cutting extensions, listing folder entries by a
 * wildcard mask, and converting texture names between Windows-1252 and UTF-8 file names. They also
 * cover the per-user temp folder, template file paths, and renaming without overwriting. Each test
 * passes literal strings or builds its inputs in a scratch folder under TEST_BINARY_DIR, then
 * compares the returned strings or the files left behind. The processmessages hook is set before
 * one listfiles call and cleared right after, so the other tests list without it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "texeditor/txd/paths.h"
#include "texeditor/txd/window_hooks.h"

namespace {

namespace fs = std::filesystem;

// Only the final character is checked, so an empty string becomes "/" and a doubled separator is
// left as it is.
TEST(Paths, AddBackslashLooksOnlyAtTheLastCharacter) {
  EXPECT_EQ(txd::addbackslash(""), "/");
  EXPECT_EQ(txd::addbackslash("/data"), "/data/");
  EXPECT_EQ(txd::addbackslash("/data/"), "/data/");
  EXPECT_EQ(txd::addbackslash("/data//"), "/data//");
}

// Separators are ignored here, unlike in imagenamefromfile: "/my.dir/file" is cut at the point in
// the folder name, leaving "/my".
TEST(Paths, StripExtensionCutsAtTheLastPointAnywhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"brick.template", "brick"}, {"a.b.c", "a.b"},       {"name.", "name"},
      {".template", ""},           {"plain", "plain"},     {"/my.dir/file", "/my"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(txd::stripextension(in), out) << in;
}

// The name after the last '/' is taken first, so a point in a folder no longer counts, and a file
// named only ".png" gives an empty name.
TEST(Paths, ImageNameFromFileIsTheFileNameBeforeItsLastPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"/pics/wall.bmp", "wall"}, {"/pics/a.b.tga", "a.b"}, {"/my.dir/file", "file"},
      {"plain", "plain"},         {"/pics/.png", ""},       {"brick_wall.bmp", "brick_wall"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(txd::imagenamefromfile(in), out) << in;
}

// A folder named "sub.template" sits among four files, which shows that masks match folders as
// well as files. The folder is wiped before each test so entries from an earlier run cannot
// appear.
class ListFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TEST_BINARY_DIR) / "listfiles";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub.template");
    for (const char* f : {"brick.template", "WALL.TEMPLATE", "notes.txt", "noext"}) std::ofstream(dir / f) << "x";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  fs::path dir;
};

// Matches are appended after what the list already held. The mask ignores case, so "WALL.TEMPLATE"
// is found, while "notes.txt" and "noext" are left out. The hook is expected to run three times,
// the number of matching entries here.
TEST_F(ListFiles, AppendsTheBareNamesOfMatchingEntries) {
  std::vector<std::string> list{"kept"};
  int messageRuns = 0;
  txd::processmessages = [&] { ++messageRuns; };
  txd::listfiles(dir.string(), "*.template", list);
  txd::processmessages = nullptr;
  EXPECT_EQ(list.front(), "kept");
  EXPECT_EQ(sorted(list), (std::vector<std::string>{"WALL.TEMPLATE", "brick.template", "kept", "sub.template"}));
  EXPECT_EQ(messageRuns, 3);
}

// A trailing '/' on the folder and the case of the mask make no difference. "*" and "*.*" both
// return every entry, including "." and "..", so "*.*" also matches "noext". '?' stands for
// exactly one character.
TEST_F(ListFiles, TrailingSeparatorAndCatchAllMasks) {
  std::vector<std::string> single, doubled;
  txd::listfiles(dir.string(), "*.TEMPLATE", single);
  txd::listfiles(dir.string() + "/", "*.template", doubled);
  EXPECT_EQ(sorted(single), sorted(doubled));
  std::vector<std::string> all, dotted;
  txd::listfiles(dir.string(), "*", all);
  txd::listfiles(dir.string(), "*.*", dotted);
  const std::vector<std::string> everything{".", "..", "WALL.TEMPLATE", "brick.template", "noext", "notes.txt",
                                            "sub.template"};
  EXPECT_EQ(sorted(all), everything);
  EXPECT_EQ(sorted(dotted), everything);
  std::vector<std::string> one;
  txd::listfiles(dir.string(), "note?.txt", one);
  EXPECT_EQ(one, (std::vector<std::string>{"notes.txt"}));
}

// Brackets and backslashes are literal. "[a].txd" matches only itself, in either case, and
// "x[1-2]" is no range, so "x1" matches nothing. "[*" matches the one name that begins with '['.
TEST_F(ListFiles, OnlyStarAndQuestionMarkAreWildcards) {
  for (const char* f : {"[a].txd", "a.txd", "b\\c.txd", "bc.txd", "x[1-2]"}) std::ofstream(dir / f) << "x";
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"[a].txd", {"[a].txd"}},
      {"[A].TXD", {"[a].txd"}},
      {"b\\c.txd", {"b\\c.txd"}},
      {"?.txd", {"a.txd"}},
      {"[*", {"[a].txd"}},
      {"x[1-2]", {"x[1-2]"}},
      {"x1", {}},
  };
  for (const auto& [mask, names] : cases) {
    std::vector<std::string> list;
    txd::listfiles(dir.string(), mask, list);
    EXPECT_EQ(sorted(list), names) << mask;
  }
}

// A folder that does not exist and a mask with no match both leave the list exactly as it was, and
// no error is raised.
TEST_F(ListFiles, MissingFolderOrNoMatchLeavesTheList) {
  std::vector<std::string> list{"a"};
  txd::listfiles((dir / "missing").string(), "*", list);
  txd::listfiles(dir.string(), "*.png", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a"}));
}

// Texture names (Windows-1252) and file names (UTF-8) are converted both
// ways; control characters, characters the code page cannot hold and bytes
// that are no UTF-8 become '_' and are reported, and a name that needed it
// is never looked up as a file.
TEST(Paths, NamesAndFileNamesConvertBothWaysAndReplaceWhatCannotPass) {
  // One conversion case: the Windows-1252 name, its UTF-8 file name, and whether any character had
  // to become '_'.
  struct Case {
    const char* what;
    std::string name, file;
    bool replaced;
  };
  const Case toFile[] = {
      {"plain", "wall", "wall", false},
      {"e acute", "caf\xE9", "caf\xC3\xA9", false},
      {"euro", "\x80" "5", "\xE2\x82\xAC" "5", false},
      {"newline", "a\nb", "a_b", true},
      {"tab and DEL", "\ta\x7F", "_a_", true},
      {"undefined byte", "x\x81" "y", "x_y", true},
  };
  // For "x\x81y", the byte 0x81 has no character in the code page, so it becomes '_' and
  // barefilename must then give no value.
  for (const Case& c : toFile) {
    bool replaced = false;
    EXPECT_EQ(txd::filenamefromname(c.name, &replaced), c.file) << c.what;
    EXPECT_EQ(replaced, c.replaced) << c.what;
    EXPECT_EQ(txd::barefilename(c.name).has_value(), !c.replaced) << c.what;
  }
  // In this direction, a character the code page cannot hold (the Polish l), a lone 0xE9 that
  // starts no valid UTF-8 sequence, and a C1 control each become a single '_'.
  const Case toName[] = {
      {"e acute", "caf\xE9", "caf\xC3\xA9", false},
      {"Polish l", "_odz", "\xC5\x82odz", true},
      {"newline", "a_b", "a\nb", true},
      {"no UTF-8", "caf_", "caf\xE9", true},
      {"C1 control", "x_", "x\xC2\x85", true},
  };
  for (const Case& c : toName) {
    bool replaced = false;
    EXPECT_EQ(txd::namefromfilename(c.file, &replaced), c.name) << c.what;
    EXPECT_EQ(replaced, c.replaced) << c.what;
  }
  // A '/' or the name ".." is refused even though neither needs a character replaced.
  EXPECT_EQ(txd::barefilename("a/b"), std::nullopt);
  EXPECT_EQ(txd::barefilename(".."), std::nullopt);
}

// The folder is tessary-<uid> under TMPDIR with mode 0700. lstat is used so that a link standing
// in its place is seen as a link, not as the folder it points to.
TEST(Paths, TempPathIsAPrivateFolderOfTheUser) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  const std::filesystem::path base = std::filesystem::path(TEST_BINARY_DIR) / "tmp";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  const std::string own = base.string() + "/tessary-" + std::to_string(::getuid()) + "/";

  // TMPDIR with or without a trailing '/' must give the same folder. The second call therefore
  // meets the folder the first call already made and must return it again.
  for (const std::string& given : {base.string(), base.string() + "/"}) {
    setenv("TMPDIR", given.c_str(), 1);
    EXPECT_EQ(txd::gettemppath(), own);
  }
  struct stat st {};
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link planted under the name is not followed: a fresh folder is used.
  std::filesystem::remove_all(own);
  // The link's name is own without its trailing '/', and the link points at "/". gettemppath must
  // then return a different, real directory whose name is that name followed by '-' and more.
  std::filesystem::create_directory_symlink("/", own.substr(0, own.size() - 1));
  const std::string fresh = txd::gettemppath();
  EXPECT_NE(fresh, own);
  EXPECT_EQ(fresh.rfind(own.substr(0, own.size() - 1) + "-", 0), 0u);
  EXPECT_EQ(::lstat(fresh.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  // TMPDIR is put back as it was, or removed if it was unset before the test.
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
}

// The typed name goes through the extension rule, so "my.brick" becomes "my.template", and an
// empty name gives "/t/.template". Separators of either kind, "..", a drive prefix and a doubled
// point are each refused with an empty string.
TEST(Paths, TemplateFileOfATypedName) {
  struct Case {
    const char* typed;
    const char* file;  // empty: refused
  } cases[] = {
      {"brick", "/t/brick.template"},
      {"my.brick", "/t/my.template"},
      {"", "/t/.template"},
      {"a.b.c", "/t/a.b.template"},
      {"../brick", ""},
      {"..", ""},
      {"sub/brick", ""},
      {"/etc/passwd", ""},
      {"..\\brick", ""},
      {"c:\\brick", ""},
      {"x..y", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(txd::templatefilepath("/t", c.typed), c.file) << c.typed;
  // A folder given with its trailing '/' gets no second separator.
  EXPECT_EQ(txd::templatefilepath("/t/", "brick"), "/t/brick.template");
}

// When the target exists, renamenoreplace returns false and leaves both files untouched, and it
// also returns false when the source is missing. Only a free target name is renamed to, and then
// the source is gone.
TEST(Paths, RenameKeepsAFileOfTheNewName) {
  const fs::path dir = fs::path(TEST_BINARY_DIR) / "renamenoreplace";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream((dir / "a").string()) << "first";
  std::ofstream((dir / "b").string()) << "second";
  EXPECT_FALSE(txd::renamenoreplace((dir / "a").string(), (dir / "b").string()));
  std::ifstream kept((dir / "b").string());
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "second");
  EXPECT_TRUE(fs::exists(dir / "a"));

  EXPECT_TRUE(txd::renamenoreplace((dir / "a").string(), (dir / "c").string()));
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_TRUE(fs::exists(dir / "c"));
  EXPECT_FALSE(txd::renamenoreplace((dir / "missing").string(), (dir / "d").string()));
  fs::remove_all(dir);
}

}  // namespace
