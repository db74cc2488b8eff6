// The program on the desktop: Qt's own texts in the chosen language, the
// splash in the stored language, captions as set, the program icon and the
// desktop entry, and column titles that fit after a language change.
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/widgets/qt_translations.h"
#include "tests/platform/shell/desktop_reader.h"
#include "tests/textedit/ui/settings_fixture.h"
#include "textedit/ui/application.h"
#include "textedit/ui/tfrm_about.h"

namespace settings_test {
namespace {

QString yesButtonText() {
  QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

QAction* action(quillet_test::QuilletWindow& w, const char* name) { return w.window->findChild<QAction*>(name); }

// Records the text of a label each time it is painted.
class PaintedTexts : public QObject {
 public:
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == label_ && e->type() == QEvent::Paint) texts << label_->text();
    return false;
  }

 private:
  QLabel* label_;
};

}  // namespace

TEST_F(SettingsTest, QtsOwnTextsFollowTheLanguageModule) {
  ASSERT_TRUE(QFile::exists(widgets::qtTranslationsDir() + "/qtbase_fr.qm"))
      << "Qt's translations are missing; scripts/setup installs them";
  writeModule("FRA", "[strings]\n65275 = Fichier de localisation GTA\n");
  writeModule("RU", "[strings]\n65275 = Файл локализации GTA\n");
  auto& w = start();
  EXPECT_EQ(yesButtonText(), "&Yes");
  struct Case {
    const char* action;
    QString yes;
  };
  for (const Case& c : {Case{"actLangFrench", "&Oui"}, Case{"actLangRussian", "&Да"}, Case{"actLangDefault", "&Yes"},
                        Case{"actLangFrench", "&Oui"}}) {
    SCOPED_TRACE(c.action);
    action(w, c.action)->trigger();
    EXPECT_EQ(yesButtonText(), c.yes);
  }
  // English has no module here: the error box, then Qt's English texts.
  dialogs_.answer(dialogs::Button::Ok);
  action(w, "actLangEnglish")->trigger();
  EXPECT_EQ(yesButtonText(), "&Yes");
}

TEST(QtTranslations, LanguageWithoutCatalogueKeepsEnglish) {
  EXPECT_FALSE(widgets::installQtTranslations(QLocale(QLocale::Abkhazian)));
  EXPECT_EQ(yesButtonText(), "&Yes");
  EXPECT_FALSE(widgets::installQtTranslations(QLocale(QLocale::English)));
  EXPECT_TRUE(widgets::installQtTranslations(QLocale(QLocale::French)));
  EXPECT_EQ(yesButtonText(), "&Oui");
  // A failed switch removes the catalogue it replaces.
  EXPECT_FALSE(widgets::installQtTranslations(QLocale(QLocale::Abkhazian)));
  EXPECT_EQ(yesButtonText(), "&Yes");
}

TEST_F(SettingsTest, SplashIsPaintedInTheStoredLanguageBeforeTheEventLoopRuns) {
  writeModule("RU", "[form TfrmAbout]\nlblLoading.caption = Загрузка...\n");
  programKey().writeInteger("Language", 3);
  quillet::TfrmAbout splash;
  splash.SetSplash(true);
  splash.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  auto* loading = splash.findChild<QLabel*>("lblLoading");
  ASSERT_NE(loading, nullptr);
  PaintedTexts painted(loading);
  start();  // reads the stored language while the splash is up
  ASSERT_FALSE(painted.texts.isEmpty());
  EXPECT_EQ(painted.texts.back(), "Загрузка...");
}

TEST_F(SettingsTest, ApplicationSetsNoSuffixForCaptionsAndGivesTheProgramIcon) {
  quillet::InitApplication();
  EXPECT_EQ(QApplication::applicationName(), "Quillet Editor");
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(QApplication::windowIcon().pixmap(32, 32).isNull());
  // A display name set on its own would be appended to every caption; the
  // display name must only follow the application name.
  QApplication::setApplicationName("probe");
  EXPECT_EQ(QApplication::applicationDisplayName(), "probe");
  quillet::InitApplication();
  auto& w = start();
  EXPECT_EQ(w.window->windowTitle(), "Quillet Editor");
  EXPECT_EQ(w.window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(SettingsTest, DesktopEntryCarriesTheTitleAndAnInstalledIcon) {
  quillet::InitApplication();
  auto& w = start();
  action(w, "actFileAssociate")->trigger();
  const std::string id = "assoc-QuilletEdit.GXTFile.desktop";
  EXPECT_EQ(desktop_reader::desktopKey(id, "Name"), "Quillet Editor");
  EXPECT_EQ(desktop_reader::desktopKey(id, "StartupWMClass"), "Quillet Editor");
  EXPECT_EQ(desktop_reader::desktopKey(id, "Icon"), "quilletedit");
  QFile icon(QString::fromStdString(path("data/icons/hicolor/scalable/apps/quilletedit.svg")));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  EXPECT_EQ(icon.readAll(), quillet::ProgramIconSvg());
  EXPECT_TRUE(QIcon(icon.fileName()).pixmap(48, 48).toImage().pixelColor(24, 24).alpha() > 0);
}

TEST_F(SettingsTest, ColumnIsNeverNarrowerThanItsTitleAfterALanguageIsApplied) {
  // The width stored by a run in English is too narrow for the French title.
  writeModule("FRA", "[form TfrmQuillet]\nlstEntries.columns.0.caption = Nom de l'entrée du tableau\n");
  programKey(true).writeInteger("lstEntries_Columns_0_Width", 40);
  programKey().writeInteger("Language", 2);
  auto& w = start();
  auto* list = w.window->findChild<QTreeWidget*>("lstEntries");
  ASSERT_NE(list, nullptr);
  QHeaderView* header = list->header();
  EXPECT_EQ(list->headerItem()->text(0), "Nom de l'entrée du tableau");
  EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
  EXPECT_GT(header->sectionSize(0), 40);

  // The switch back applies the built-in description, under the same rule.
  action(w, "actLangDefault")->trigger();
  EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
}

}  // namespace settings_test
