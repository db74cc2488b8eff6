// The association check box of the About window: its state read from the
// registry, the six keys written and removed, and what the desktop sees.
#include <fstream>

#include "tests/platform/shell/desktop_reader.h"
#include "tests/texeditor/ui/about/about_fixture.h"
#include "texeditor/ui/about/tessary_association.h"

namespace about_test {
namespace {

const char kCommandKey[] = "\\txdfile\\Shell\\Default\\command";
const char kType[] = "application/x-txd";
const char kDesktopId[] = "assoc-txdfile.desktop";

using test_helpers::slurp;

}  // namespace

// Only this program's exact command value ticks the box; preparing the box
// writes nothing, and ticking then takes the association over.
TEST_F(AboutTest, BoxShowsWhetherThisProgramOpensTxdFiles) {
  const std::string quoted = command();
  std::string upper = program_;  // a case change of the path is another program here
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::string command;  // empty: no command key
    bool ticked;
  } cases[] = {
      {"absent", "", false},
      {"this program", quoted, true},
      {"another path", "\"/opt/other/tessary\" \"%1\"", false},
      {"without quotes", program_ + " %1", false},
      {"another case", "\"" + upper + "\" \"%1\"", false},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    registry::Registry(registry::Root::ClassesRoot).deleteKey("\\txdfile");
    setValue("\\.txd", "otherfile");
    if (!c.command.empty()) setValue(kCommandKey, c.command);
    bool ticked = !c.ticked;
    show("x", "txd", [&] { ticked = box()->isChecked(); });
    EXPECT_EQ(ticked, c.ticked);
    EXPECT_EQ(value("\\.txd"), "otherfile");  // showing changed nothing
    EXPECT_EQ(value(kCommandKey), c.command.empty() ? "<no key>" : c.command);
  }

  // Ticking over another program's registration writes all six values.
  show("x", "txd", [&] { box()->click(); });
  EXPECT_EQ(value("\\.txd"), "txdfile");
  EXPECT_EQ(value(kCommandKey), quoted);
}

TEST_F(AboutTest, TickWritesTheSixKeysAndUntickRemovesTheExtension) {
  QCoreApplication::setApplicationName("Tessary");  // as the program sets it
  setValue("\\.txd", "Other.Dictionary");  // belonged to another program
  show("x", "txd", [&] {
    EXPECT_FALSE(box()->isChecked());
    box()->click();
    EXPECT_EQ(value("\\.txd"), "txdfile");
    EXPECT_EQ(value("\\txd"), "renderware texture dictionaries");
    EXPECT_EQ(value("\\txdfile\\DefaultIcon"), program_ + ",1");
    EXPECT_EQ(value("\\txdfile\\Shell"), "Default");
    EXPECT_EQ(value("\\txdfile\\Shell\\Default"), "Open");
    EXPECT_EQ(value(kCommandKey), command());
    registry::Registry type(registry::Root::ClassesRoot);
    EXPECT_TRUE(type.openKey("\\txdfile", false));
    EXPECT_FALSE(type.valueExists(""));  // the file type itself gets no value

    // Published: MIME type with the document icon, the desktop entry with the
    // program's icon, the default application, and both icons installed.
    std::string pkg = slurp(root_ / "data/mime/packages/assoc-txd.xml");
    EXPECT_NE(pkg.find("<glob pattern=\"*.txd\"/>"), std::string::npos) << pkg;
    EXPECT_NE(pkg.find("<icon name=\"" + programName_ + "-1\"/>"), std::string::npos) << pkg;
    EXPECT_EQ(desktop_reader::defaultFor(kType), kDesktopId);
    EXPECT_EQ(desktop_reader::desktopKey(kDesktopId, "Icon"), programName_);
    EXPECT_EQ(desktop_reader::desktopKey(kDesktopId, "MimeType"), std::string(kType) + ";");
    // Named and described as the program and its files.
    EXPECT_EQ(desktop_reader::desktopKey(kDesktopId, "Name"), "Tessary");
    EXPECT_EQ(desktop_reader::desktopKey(kDesktopId, "StartupWMClass"), "Tessary");
    EXPECT_EQ(desktop_reader::desktopKey(kDesktopId, "Comment"), "RenderWare texture dictionary");
    EXPECT_NE(pkg.find("<comment>RenderWare texture dictionary</comment>"), std::string::npos) << pkg;
    const fs::path icons = root_ / "data/icons/hicolor/scalable";
    EXPECT_NE(slurp(icons / "apps" / (programName_ + ".svg")).find("<svg"), std::string::npos);
    EXPECT_NE(slurp(icons / "mimetypes" / (programName_ + "-1.svg")).find("<svg"), std::string::npos);

    box()->click();
  });
  EXPECT_EQ(value("\\.txd"), "<no key>");
  EXPECT_EQ(value("\\txd"), "<no key>");
  EXPECT_EQ(value(kCommandKey), "");
  EXPECT_EQ(value("\\txdfile\\DefaultIcon"), program_ + ",1");  // the file type stays
  EXPECT_EQ(desktop_reader::defaultFor(kType), std::nullopt);
  // Nothing the association installed still offers this program for .txd
  // files: the desktop entry and the MIME type are gone.
  EXPECT_FALSE(fs::exists(root_ / "data/applications" / kDesktopId));
  EXPECT_FALSE(fs::exists(root_ / "data/mime/packages/assoc-txd.xml"));
  EXPECT_EQ(desktop_reader::mimeTypeOf("x.txd"), std::nullopt);
  // Nor the icons it installed, which nothing uses any more.
  const fs::path icons = root_ / "data/icons/hicolor/scalable";
  EXPECT_FALSE(fs::exists(icons / "apps" / (programName_ + ".svg")));
  EXPECT_FALSE(fs::exists(icons / "mimetypes" / (programName_ + "-1.svg")));
  EXPECT_TRUE(dialogs_.shown().empty());

  // The next showing reads the box from the registry again: unticked.
  bool ticked = true;
  show("x", "txd", [&] { ticked = box()->isChecked(); });
  EXPECT_FALSE(ticked);
}

// Unticking leaves an icon that a desktop entry of the user's own still
// names (a launcher made for the program), and only that one.
TEST_F(AboutTest, UntickKeepsAnIconAnotherEntryStillUses) {
  show("x", "txd", [&] { box()->click(); });
  fs::create_directories(root_ / "data/applications");
  std::ofstream(root_ / "data/applications/my-launcher.desktop")
      << "[Desktop Entry]\nType=Application\nName=Mine\nExec=/bin/true\nIcon=" << programName_ << "\n";
  show("x", "txd", [&] { box()->click(); });
  EXPECT_EQ(value("\\.txd"), "<no key>");
  const fs::path icons = root_ / "data/icons/hicolor/scalable";
  EXPECT_TRUE(fs::exists(icons / "apps" / (programName_ + ".svg")));
  EXPECT_FALSE(fs::exists(icons / "mimetypes" / (programName_ + "-1.svg")));
}

// Changes of the box before the window has prepared it write nothing, and a
// showing without an extension hides the box and disarms it, so no key is
// written for an empty extension.
TEST_F(AboutTest, BoxDoesNothingWhileNotPrepared) {
  box()->setChecked(true);
  box()->setChecked(false);
  EXPECT_FALSE(registry::Registry(registry::Root::ClassesRoot).keyExists("\\.txd"));

  show("x", "txd");
  bool visible = true;
  show("x", "", [&] {
    visible = box()->isVisible();
    box()->setChecked(true);
  });
  EXPECT_FALSE(visible);
  EXPECT_TRUE(registry::Registry(registry::Root::ClassesRoot).keyNames().empty());
}

// A program path with blanks is written inside its quotes, and a document
// path with blanks reaches the program as one argument.
TEST_F(AboutTest, PathsWithBlanksStayOneArgument) {
  const fs::path dir = root_ / "My Tools";
  fs::create_directories(dir);
  const std::string program = (dir / "tessary").string();
  std::ofstream(program) << "#!/bin/sh\n";
  fs::permissions(program, fs::perms::owner_all);
  tessary::writeAssociation("txd", "renderware texture dictionaries", program);
  EXPECT_EQ(value(kCommandKey), "\"" + program + "\" \"%1\"");
  EXPECT_TRUE(tessary::associatedWith("txd", program));
  EXPECT_FALSE(tessary::associatedWith("txd", program_));
  if (!desktop_reader::mimeTypeOf("x.txd")) GTEST_SKIP() << "update-mime-database is not installed";
  const std::string file = (root_ / "Big City.TXD").string();
  std::ofstream(file) << "x";
  EXPECT_EQ(desktop_reader::openCommand(file), (std::vector<std::string>{program, file}));
}

// A registry that cannot be written: the error box says so and the desktop
// hears of nothing.
TEST_F(AboutTest, UnwritableRegistryShowsTheError) {
  std::ofstream(root_ / "not-a-folder") << "";
  ::setenv("GTA_REGISTRY_DIR", (root_ / "not-a-folder" / "registry").c_str(), 1);
  dialogs_.answer(dialogs::Button::Ok);
  show("x", "txd", [&] { box()->click(); });
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"Failed to set data for '.txd'"});
  EXPECT_FALSE(fs::exists(root_ / "config/mimeapps.list"));
  EXPECT_FALSE(fs::exists(root_ / "data/applications"));
}

}  // namespace about_test
