#include "platform/shell/association.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/registry.h"
#include "tests/platform/shell/desktop_reader.h"
#include "tests/support/test_helpers.h"

extern char** environ;

namespace fs = std::filesystem;
using registry::Registry;
using registry::Root;

namespace {

const char kType[] = "application/x-gxt";
const char kId[] = "assoc-QuilletEdit.GXTFile.desktop";

using test_helpers::slurp;

bool installed(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

int spawnAndWait(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

void setDefault(Root root, const std::string& key, const std::string& value) {
  Registry reg(root);
  ASSERT_TRUE(reg.openKey(key, true));
  reg.writeString("", value);
}

}  // namespace

class Association : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(TEST_BINARY_DIR) / "shell" / info->name();
    fs::remove_all(root_);
    for (const char* d : {"data", "config", "registry"}) fs::create_directories(root_ / d);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("GTA_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    // A program in a folder whose name needs quoting; it records its arguments.
    programDir_ = root_ / "My Tools $HOME; (x)";
    fs::create_directories(programDir_);
    program_ = (programDir_ / "quilletedit").string();
    std::ofstream(program_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
    ::chmod(program_.c_str(), 0755);
    std::ofstream(programDir_ / "quilletedit.png") << "png";
  }
  void TearDown() override {
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "GTA_REGISTRY_DIR"}) ::unsetenv(v);
  }

  // The keys Create GXT Association writes.
  void createAssociation() {
    setDefault(Root::ClassesRoot, "\\.gxt", "QuilletEdit.GXTFile");
    setDefault(Root::ClassesRoot, "\\QuilletEdit.GXTFile", "GTA Localization File");
    setDefault(Root::ClassesRoot, "\\QuilletEdit.GXTFile\\DefaultIcon", "\"" + program_ + "\",0");
    setDefault(Root::ClassesRoot, "\\QuilletEdit.GXTFile\\shell\\open\\command", "\"" + program_ + "\" \"%1\"");
  }
  fs::path mimeapps() const { return root_ / "config" / "mimeapps.list"; }
  void writeMimeapps(const std::string& text) { std::ofstream(mimeapps()) << text; }

  fs::path root_, programDir_;
  std::string program_;
};

// A newcomer double-clicks a .gxt file: the desktop must know the type, have
// the program as its default and start it with the file as one argument.
TEST_F(Association, PublishedAssociationOpensTheFileInTheProgram) {
  writeMimeapps("# mine\n[Default Applications]\ntext/plain=editor.desktop;\napplication/x-gxt=other.desktop;\n");
  createAssociation();
  shell::notifyAssociationsChanged();

  std::string pkg = slurp(root_ / "data/mime/packages/assoc-gxt.xml");
  EXPECT_NE(pkg.find("<mime-type type=\"application/x-gxt\">"), std::string::npos);
  EXPECT_NE(pkg.find("<comment>GTA Localization File</comment>"), std::string::npos);
  EXPECT_NE(pkg.find("<glob pattern=\"*.gxt\"/>"), std::string::npos);
  EXPECT_EQ(desktop_reader::desktopKey(kId, "Icon"), (programDir_ / "quilletedit.png").string());
  EXPECT_EQ(desktop_reader::desktopKey(kId, "MimeType"), "application/x-gxt;");
  EXPECT_EQ(desktop_reader::desktopKey(kId, "Comment"), "GTA Localization File");
  std::string apps = slurp(mimeapps());
  EXPECT_NE(apps.find("# mine\n"), std::string::npos);
  EXPECT_NE(apps.find("text/plain=editor.desktop;\n"), std::string::npos);
  EXPECT_EQ(desktop_reader::defaultFor(kType), kId);

  if (installed("desktop-file-validate")) {
    std::string path = (root_ / "data/applications" / kId).string();
    EXPECT_EQ(run("desktop-file-validate '" + path + "' 2>&1"), "");
  }
  if (installed("xdg-mime")) {
    EXPECT_EQ(run(std::string("xdg-mime query default ") + kType), kId);
  }
  if (!installed("update-mime-database")) GTEST_SKIP() << "update-mime-database is not installed";
  std::string file = (root_ / "Level One.GXT").string();
  std::ofstream(file) << "x";
  EXPECT_EQ(desktop_reader::mimeTypeOf(file), kType);
  if (installed("gio")) {
    EXPECT_NE(run("gio mime application/x-gxt 2>/dev/null").find(kId), std::string::npos);
  }
  auto argv = desktop_reader::openCommand(file);
  ASSERT_EQ(argv, (std::vector<std::string>{program_, file}));
  ASSERT_EQ(spawnAndWait(argv), 0);
  EXPECT_EQ(slurp(programDir_ / "args.txt"), file + "\n");
}

// Giving the association back restores the default that was there before,
// also after two publications in a row.
TEST_F(Association, RestoreBringsBackThePreviousDefault) {
  writeMimeapps("[Default Applications]\napplication/x-gxt=other.desktop;\n[Added Associations]\napplication/x-gxt=other.desktop;\n");
  createAssociation();
  shell::notifyAssociationsChanged();
  shell::notifyAssociationsChanged();
  EXPECT_EQ(desktop_reader::defaultFor(kType), kId);

  setDefault(Root::ClassesRoot, "\\.gxt", "Old.Type");  // a class that says nothing here
  shell::notifyAssociationsChanged();
  EXPECT_EQ(slurp(mimeapps()),
            "[Default Applications]\napplication/x-gxt=other.desktop;\n[Added Associations]\napplication/x-gxt=other.desktop;\n");
  // The entry goes with the association, though the class stays registered:
  // its MimeType would still offer the program for .gxt files.
  EXPECT_FALSE(fs::exists(root_ / "data/applications" / kId));

  // Publishing again after the restore remembers the same previous default.
  setDefault(Root::ClassesRoot, "\\.gxt", "QuilletEdit.GXTFile");
  shell::notifyAssociationsChanged();
  EXPECT_EQ(desktop_reader::defaultFor(kType), kId);
  setDefault(Root::ClassesRoot, "\\.gxt", "");
  shell::notifyAssociationsChanged();
  EXPECT_EQ(desktop_reader::defaultFor(kType), "other.desktop");
}

TEST_F(Association, RestoreWithoutPreviousDefaultRemovesOursOnly) {
  createAssociation();
  shell::notifyAssociationsChanged();
  setDefault(Root::ClassesRoot, "\\.gxt", "Old.Type");
  shell::notifyAssociationsChanged();
  EXPECT_EQ(desktop_reader::defaultFor(kType), std::nullopt);
  EXPECT_EQ(slurp(mimeapps()).find("assoc-"), std::string::npos);

  // A default the user chose meanwhile is left alone.
  setDefault(Root::ClassesRoot, "\\.gxt", "QuilletEdit.GXTFile");
  shell::notifyAssociationsChanged();
  writeMimeapps("[Default Applications]\napplication/x-gxt=chosen.desktop;\n");
  setDefault(Root::ClassesRoot, "\\.gxt", "Old.Type");
  shell::notifyAssociationsChanged();
  EXPECT_EQ(desktop_reader::defaultFor(kType), "chosen.desktop");
}

// Given back, nothing of what was published offers the program for the
// files any more: no desktop entry naming the type, no MIME package, and
// (with the MIME database tools) the file is no longer of that type. A type
// that changes to another program's class takes our entry away as well.
TEST_F(Association, WithdrawRemovesTheEntryAndTheMimePackage) {
  createAssociation();
  shell::notifyAssociationsChanged();
  const fs::path entry = root_ / "data/applications" / kId;
  const fs::path package = root_ / "data/mime/packages/assoc-gxt.xml";
  ASSERT_TRUE(fs::exists(entry));
  ASSERT_TRUE(fs::exists(package));
  const std::string file = (root_ / "level.gxt").string();
  std::ofstream(file) << "x";

  Registry(Root::ClassesRoot).deleteKey("\\.gxt");
  shell::notifyAssociationsChanged();
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(fs::exists(package));
  EXPECT_EQ(slurp(mimeapps()).find(kId), std::string::npos);
  if (installed("update-mime-database")) {
    EXPECT_EQ(desktop_reader::mimeTypeOf(file), std::nullopt);
  }
  EXPECT_TRUE(desktop_reader::openCommand(file).empty());

  // Another program's class takes .gxt over: its entry is the only one left.
  createAssociation();
  shell::notifyAssociationsChanged();
  const fs::path otherProgram = programDir_ / "other";
  std::ofstream(otherProgram) << "#!/bin/sh\n";
  ::chmod(otherProgram.c_str(), 0755);
  setDefault(Root::ClassesRoot, "\\.gxt", "Other.GXT");
  setDefault(Root::ClassesRoot, "\\Other.GXT\\shell\\open\\command", "\"" + otherProgram.string() + "\" \"%1\"");
  shell::notifyAssociationsChanged();
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_TRUE(fs::exists(root_ / "data/applications/assoc-Other.GXT.desktop"));
  EXPECT_EQ(desktop_reader::defaultFor(kType), "assoc-Other.GXT.desktop");
  EXPECT_EQ(slurp(mimeapps()).find(kId), std::string::npos);
}

TEST_F(Association, NothingIsPublishedWithoutAProgramToRun) {
  setDefault(Root::ClassesRoot, "\\.gxt", "QuilletEdit.GXTFile");
  setDefault(Root::ClassesRoot, "\\QuilletEdit.GXTFile", "GTA Localization File");
  shell::notifyAssociationsChanged();
  setDefault(Root::ClassesRoot, "\\QuilletEdit.GXTFile\\shell\\open\\command", "quilletedit \"%1\"");
  shell::notifyAssociationsChanged();
  // A path with a quote splits into another program, which does not exist.
  setDefault(Root::ClassesRoot, "\\QuilletEdit.GXTFile\\shell\\open\\command",
             "\"" + programDir_.string() + "\"x/quilletedit\" \"%1\"");
  shell::notifyAssociationsChanged();
  std::filesystem::create_directories(programDir_.string() + "x");
  std::ofstream(programDir_.string() + "x/quilletedit") << "";  // there, but not a program
  shell::notifyAssociationsChanged();
  EXPECT_FALSE(fs::exists(root_ / "data/applications"));
  EXPECT_FALSE(fs::exists(root_ / "data/mime"));
  EXPECT_FALSE(fs::exists(mimeapps()));
}

// A class whose shell key names its default verb is opened by that verb; a
// named verb without a command falls back to open. A DefaultIcon naming
// another icon group of the program is the MIME type's icon, while the
// desktop entry keeps the program's own.
TEST_F(Association, DefaultVerbAndDocumentIcon) {
  fs::remove(programDir_ / "quilletedit.png");
  const std::string id = "assoc-txdfile.desktop";
  setDefault(Root::ClassesRoot, "\\.txd", "txdfile");
  setDefault(Root::ClassesRoot, "\\txdfile\\DefaultIcon", program_ + ",1");
  setDefault(Root::ClassesRoot, "\\txdfile\\Shell", "Default");
  setDefault(Root::ClassesRoot, "\\txdfile\\shell\\open\\command", "\"/bin/false\" \"%1\"");
  setDefault(Root::ClassesRoot, "\\txdfile\\Shell\\Default\\command", "\"" + program_ + "\" \"%1\"");
  shell::notifyAssociationsChanged();
  auto exec = desktop_reader::desktopKey(id, "Exec");
  ASSERT_TRUE(exec);
  EXPECT_EQ(desktop_reader::expandExec(*exec, "/a b.txd"), (std::vector<std::string>{program_, "/a b.txd"}));
  EXPECT_EQ(desktop_reader::desktopKey(id, "Icon"), "quilletedit");
  EXPECT_NE(slurp(root_ / "data/mime/packages/assoc-txd.xml").find("<icon name=\"quilletedit-1\"/>"),
            std::string::npos);

  setDefault(Root::ClassesRoot, "\\txdfile\\Shell", "Missing");
  shell::notifyAssociationsChanged();
  exec = desktop_reader::desktopKey(id, "Exec");
  ASSERT_TRUE(exec);
  EXPECT_EQ(desktop_reader::expandExec(*exec, "/a.txd"), (std::vector<std::string>{"/bin/false", "/a.txd"}));
}
