/*
 * Tests of File Associate and Restore Association against the test registry and the desktop
 * defaults reader. Create writes the .gxt default, the program's class with its icon and open
 * command, and the desktop default for the type. It also stores the earlier .gxt default as
 * OldAssoc under the program key. Restore writes OldAssoc back, or shows a plain message when
 * there is nothing to give back.
 */
#include "tests/platform/shell/desktop_reader.h"
#include "tests/textedit/ui/settings_fixture.h"

namespace settings_test {
namespace {

// This is the English text of the message Restore shows when there is nothing to restore.
const std::string kNothing = en(TextId::NothingToRestore);

// Reads the default value of .gxt under the classes root. It returns "<no key>" when the key is
// missing, so a missing key is told apart from an empty value.
std::string gxtDefault() {
  registry::Registry reg(registry::Root::ClassesRoot);
  return reg.openKey(".gxt", false) ? reg.readString("") : "<no key>";
}

}  // namespace

TEST_F(SettingsTest, CreateWritesTheFileTypeAndPublishesIt) {
  auto& w = start();
  w.actFileAssociate->trigger();
  EXPECT_EQ(gxtDefault(), "QuilletEdit.GXTFile");
  EXPECT_EQ(classesKey("\\QuilletEdit.GXTFile").readString(""), "GTA Localization File");
  EXPECT_EQ(classesKey("\\QuilletEdit.GXTFile\\DefaultIcon").readString(""), "\"" + program_ + "\",0");
  EXPECT_EQ(classesKey("\\QuilletEdit.GXTFile\\shell\\open\\command").readString(""),
            "\"" + program_ + "\" \"%1\"");
  auto old = programKey();
  // OldAssoc is written even though no type was associated before.
  EXPECT_TRUE(old.valueExists("OldAssoc"));
  EXPECT_EQ(old.readString("OldAssoc"), "");
  EXPECT_EQ(desktop_reader::defaultFor("application/x-gxt"), "assoc-QuilletEdit.GXTFile.desktop");
  EXPECT_TRUE(dialogs_.shown().empty());  // no message on success

  // Nothing was associated before: Restore says so and changes nothing.
  dialogs_.answer(dialogs::Button::Ok);
  // An empty OldAssoc counts as nothing to restore: a plain message is shown and the .gxt default
  // is left alone.
  w.actRestoreAssociation->trigger();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].message.text, kNothing);
  EXPECT_EQ(dialogs_.shown()[0].message.kind, dialogs::Kind::Plain);
  EXPECT_EQ(gxtDefault(), "QuilletEdit.GXTFile");
}

TEST_F(SettingsTest, RestoreGivesBackTheTypeNamedBefore) {
  // Another program's type is set before the window starts, so Create has something to remember.
  classesKey("\\.gxt").writeString("", "Other.GXT");
  auto& w = start();
  w.actFileAssociate->trigger();
  EXPECT_EQ(programKey().readString("OldAssoc"), "Other.GXT");
  w.actRestoreAssociation->trigger();
  EXPECT_EQ(gxtDefault(), "Other.GXT");
  // Restore also withdraws the desktop default for the type.
  EXPECT_EQ(desktop_reader::defaultFor("application/x-gxt"), std::nullopt);
  EXPECT_TRUE(classesKey("\\QuilletEdit.GXTFile\\shell\\open\\command").valueExists(""));  // nothing deleted

  // Two Creates in a row remember the program's own type.
  w.actFileAssociate->trigger();
  // The second Create finds the program's own type already set and stores that as OldAssoc.
  // Restore therefore gives back the program's own type.
  w.actFileAssociate->trigger();
  w.actRestoreAssociation->trigger();
  EXPECT_EQ(gxtDefault(), "QuilletEdit.GXTFile");
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(SettingsTest, RestoreWithoutProgramKeyShowsTheMessage) {
  auto& w = start();
  // Starting writes the settings again, so they are deleted after the second start as well as
  // before it.
  close();  // the settings now exist; drop them again
  registry::Registry().deleteKey("\\Software\\Corvane Software");
  auto& again = start();
  registry::Registry().deleteKey("\\Software\\Corvane Software");
  dialogs_.answer(dialogs::Button::Ok);
  again.actRestoreAssociation->trigger();
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{kNothing});
  // Restore without a program key shows the message and creates no .gxt key.
  EXPECT_FALSE(registry::Registry(registry::Root::ClassesRoot).keyExists(".gxt"));
  (void)w;
}

}  // namespace settings_test
