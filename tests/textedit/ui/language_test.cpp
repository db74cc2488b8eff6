/*
 * Tests the language menu and the language modules on the main window. Each test writes module
 * files, may store a value under the program key, starts the window and switches language through
 * the menu or chooseLanguage. It then checks captions, a column width, the string table through
 * quillet::Text, the check marks and the Language value stored on close. A missing module is
 * answered through the scripted error box and leaves the default language. The last test swaps in
 * the real Qt dialogs to read the dates an open file dialog shows.
 */
#include <QAction>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "platform/dialogs/qt_dialogs.h"

#include "tests/textedit/ui/settings_fixture.h"
#include "textedit/ui/list_view.h"

namespace settings_test {
namespace {

// Taken from the built-in English table, so the expected text does not depend on whichever module
// is loaded.
const std::string kFailed = en(TextId::LanguageLoadFailed);

// A French module: a caption, a column width and a text of the string table.
const char kFrench[] =
    "[strings]\n"
    "65275 = Fichier de localisation GTA\n"
    "[form TfrmQuillet]\n"
    "actFileOpen.caption = &Ouvrir...\n"
    "lstEntries.columns.0.width = 99\n";

}  // namespace

TEST_F(SettingsTest, FrenchModuleIsLoadedAndAppliedAtOnce) {
  writeModule("FRA", kFrench);
  auto& w = start();
  EXPECT_EQ(w.actFileOpen->text(), "&Open...");
  w.actLangFrench->trigger();
  // 2 is French's menu index, the same number chooseLanguage takes below.
  EXPECT_EQ(quillet::CurrentLanguage, 2);
  EXPECT_TRUE(w.actLangFrench->isChecked());
  EXPECT_FALSE(w.actLangDefault->isChecked());
  EXPECT_EQ(w.actFileOpen->text(), "&Ouvrir...");
  EXPECT_EQ(w.lstEntries->columnWidth(0), 99);
  EXPECT_EQ(quillet::Text(TextId::FileTypeDescription), "Fichier de localisation GTA");

  // French again: only the check mark; nothing is read again.
  w.actFileOpen->setText("changed");
  w.chooseLanguage(2);
  EXPECT_EQ(w.actFileOpen->text(), "changed");

  // Default: the built-in texts come back.
  w.chooseLanguage(0);
  EXPECT_TRUE(w.actLangDefault->isChecked());
  EXPECT_EQ(w.actFileOpen->text(), "&Open...");
  EXPECT_EQ(quillet::Text(TextId::FileTypeDescription), en(TextId::FileTypeDescription));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(SettingsTest, TwoLetterModuleIsFoundWhenTheThreeLetterOneIsMissing) {
  writeModule("FR", kFrench);
  auto& w = start();
  w.chooseLanguage(2);
  EXPECT_EQ(w.actFileOpen->text(), "&Ouvrir...");
  EXPECT_TRUE(w.actLangFrench->isChecked());
}

TEST_F(SettingsTest, MissingModuleFallsBackToDefaultWithTheErrorBox) {
  auto& w = start();
  // The error box comes up inside chooseLanguage, so its answer must be queued first; TearDown
  // fails if it is left unused.
  dialogs_.answer(dialogs::Button::Ok);
  w.chooseLanguage(1);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].message.text, kFailed);
  EXPECT_EQ(dialogs_.shown()[0].message.kind, dialogs::Kind::Error);
  EXPECT_EQ(quillet::CurrentLanguage, 0);
  EXPECT_TRUE(w.actLangDefault->isChecked());
  EXPECT_EQ(w.actFileOpen->text(), "&Open...");
  // Closing stores the language in force, which is 0 here rather than the 1 that was asked for.
  close();
  EXPECT_EQ(programKey().readInteger("Language"), 0);
}

TEST_F(SettingsTest, StoredLanguageUsesItsLowByte) {
  writeModule("FRA", kFrench);
  // 258 is 0x102: its low byte 2 selects French, and close stores the plain 2 back.
  programKey().writeInteger("Language", 258);
  auto& w = start();
  EXPECT_EQ(quillet::CurrentLanguage, 2);
  EXPECT_TRUE(w.actLangFrench->isChecked());
  EXPECT_EQ(w.actFileOpen->text(), "&Ouvrir...");
  // The stored layout is applied after the module's description.
  close();
  EXPECT_EQ(programKey().readInteger("Language"), 2);
}

TEST_F(SettingsTest, StoredUnknownLanguageStartsInDefault) {
  // No module exists for 7, so the load error box comes up during start itself and the window
  // stays in the default language.
  programKey().writeInteger("Language", 7);
  dialogs_.answer(dialogs::Button::Ok);
  start();
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{kFailed});
  EXPECT_EQ(quillet::CurrentLanguage, 0);
  close();
  EXPECT_EQ(programKey().readInteger("Language"), 0);
}

TEST_F(SettingsTest, ModuleNamesFollowTheProgramFileName) {
  // A trailing extension such as .exe is replaced, while a dot in a folder name is left alone.
  EXPECT_EQ(quillet::LanguageModulePath("/opt/q/quilletedit", "FRA"), "/opt/q/quilletedit.FRA");
  EXPECT_EQ(quillet::LanguageModulePath("/opt/q.d/quilletedit", "FR"), "/opt/q.d/quilletedit.FR");
  EXPECT_EQ(quillet::LanguageModulePath("/opt/q/quilletedit.exe", "RUS"), "/opt/q/quilletedit.RUS");
}

TEST_F(SettingsTest, DamagedModuleIsNotLoaded) {
  // A line with no '=' makes the three-letter module unusable, so the search goes on to the
  // two-letter one.
  writeModule("FRA", "[form TfrmQuillet]\nthis is no assignment\n");
  writeModule("FR", kFrench);
  auto& w = start();
  w.chooseLanguage(2);
  EXPECT_EQ(w.actFileOpen->text(), "&Ouvrir...");  // the two-letter one
}

TEST_F(SettingsTest, DefaultAtStartUpIsTheModuleOfTheUsersLocale) {
  writeModule("FRA", kFrench);
  ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
  // Picked from LC_ALL before any window exists; afterwards the stored 0 keeps that module while
  // the Default item is checked.
  quillet::SelectStartupLanguageModule();
  ::unsetenv("LC_ALL");
  auto& w = start();  // a stored 0 leaves that choice alone
  EXPECT_EQ(w.actFileOpen->text(), "&Ouvrir...");
  EXPECT_TRUE(w.actLangDefault->isChecked());
  // Choosing Default from the menu after another language gives the built-in texts.
  dialogs_.answer(dialogs::Button::Ok);
  // No module is written for 3, so its error box is answered first; leaving the locale's module
  // this way lets Default bring back the built-in texts.
  w.chooseLanguage(3);
  w.chooseLanguage(0);
  EXPECT_EQ(w.actFileOpen->text(), "&Open...");
}

// The open dialog in the program's language: its file list gives the dates in
// the language's own form (French 16/12/2020, Russian 16.12.2020), not the
// system's English "16 Dec 2020".
TEST_F(SettingsTest, FileDialogDatesFollowTheProgramsLanguage) {
  const QDateTime modified(QDate(2020, 12, 16), QTime(9, 30));
  const QString file = QString::fromStdString(path("dated.gxt"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TKEY");
    f.flush();  // before the time is set, which a later write would change
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  struct Case {
    int language;
    const char* extension;
    QLocale::Language locale;
  } cases[] = {{2, "FRA", QLocale::French}, {3, "RUS", QLocale::Russian}};
  auto& w = start();
  dialogs::QtDialogs real;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    // One string is enough for the module to load, so the language becomes current.
    writeModule(c.extension, "[strings]\n65275 = GTA\n");
    w.chooseLanguage(c.language);
    ASSERT_EQ(quillet::CurrentLanguage, c.language);
    QString shown;
    // The dialog is modal and runs its own event loop inside trigger, so the check is queued as a
    // timer that fires within that loop and ends with reject.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      auto* list = d->findChild<QTreeView*>("treeView");
      auto* files = d->findChild<QFileSystemModel*>();
      ASSERT_TRUE(list && files);
      // The list is filled by the dialog's own file-reading thread.
      QModelIndex date;
      // Waits for the dialog's model to hold the file's time; column 3 is the date column, mapped
      // through the view's proxy model when there is one.
      EXPECT_TRUE(QTest::qWaitFor([&] {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(list->model());
        const QModelIndex source = files->index(file, 3);
        date = proxy ? proxy->mapFromSource(source) : source;
        return files->lastModified(source).isValid();
      }));
      shown = date.data().toString();
      d->reject();
    });
    // Only this open goes through the real Qt dialogs; the scripted ones return at once so
    // TearDown can still check them.
    dialogs::setCurrent(&real);
    w.actFileOpen->trigger();
    dialogs::setCurrent(&dialogs_);
    EXPECT_EQ(shown.toStdString(), QLocale(c.locale).toString(modified, QLocale::ShortFormat).toStdString());
    EXPECT_FALSE(shown.contains("Dec"));
  }
  // Ends with the built-in texts current again.
  w.chooseLanguage(0);
}

}  // namespace settings_test
