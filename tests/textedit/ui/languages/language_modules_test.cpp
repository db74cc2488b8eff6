// The language modules shipped beside quilletedit: each is found under the
// name its language gives, is complete against the program's own module
// (every string, every description line, the same placeholders and
// shortcuts), and applies to the real windows without an error.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/locale/locale_table.h"
#include "platform/resources/resource_module.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_helpers.h"
#include "tests/support/text_table_check.h"
#include "tests/textedit/ui/window_driver.h"
#include "textedit/ui/language.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/text_ids.h"
#include "textedit/ui/tfrm_about.h"
#include "textedit/ui/tfrm_about_translation.h"
#include "textedit/ui/tfrm_match.h"
#include "textedit/ui/tfrm_quillet.h"

namespace {

struct Shipped {
  int index;  // the language menu's index
  const char* extension;  // the file name the build gives the module
};
const Shipped kShipped[] = {{1, "ENU"}, {2, "FRA"}, {3, "RUS"}};
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.extension; }

const QString kProgram = QStringLiteral(PROGRAM_DIR "/quilletedit");

// The printf conversions of a text in order; "%%" is a literal percent sign.
std::vector<std::string> placeholders(const std::string& text) {
  static const std::regex conversion("%[-0-9.]*[a-zA-Z%]");
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
    if (it->str() != "%%") found.push_back(it->str());
  return found;
}

std::string key(const resources::Assignment& a) { return a.object + "." + a.property; }

// The program's table of text ids and its string table say the same.
TEST(TextTable, MatchesTheProgramsStringTable) {
  quillet::InstallProgramResources();
  test_support::expectTextTableMatches(quillet::kTextTable, quillet::ProgramModule()->strings());
}

class LanguageModules : public ::testing::TestWithParam<Shipped> {
 protected:
  void SetUp() override {
    quillet::InstallProgramResources();
    quillet::SetProgramFilePathForTesting(kProgram);
    ASSERT_TRUE(registryDir_.isValid());
    ::setenv("GTA_REGISTRY_DIR", registryDir_.path().toUtf8().constData(), 1);
    auto locale = quillet::LanguageLocale(GetParam().index);
    ASSERT_TRUE(locale);
    // The name the program looks for is the name the build gives the file.
    auto abbr = locales::abbrevLangName(*locale);
    ASSERT_TRUE(abbr);
    EXPECT_EQ(*abbr, GetParam().extension);
    module_ = quillet::LoadLanguageModule(*locale);
    ASSERT_TRUE(module_) << "no module " << quillet::LanguageModulePath(kProgram, GetParam().extension).toStdString();
  }
  void TearDown() override {
    resources::setCurrent(resources::programModule());
    quillet::CurrentLanguage = 0;
    quillet::SetProgramFilePathForTesting({});
    ::unsetenv("GTA_REGISTRY_DIR");
  }

  QTemporaryDir registryDir_;
  quillet::ModuleHandle module_;
};

TEST_P(LanguageModules, HasEveryStringWithTheSamePlaceholders) {
  for (const auto& [id, text] : resources::programModule()->strings()) {
    auto translated = module_->string(id);
    if (!translated) {
      ADD_FAILURE() << "string " << id << " missing: " << text;
      continue;
    }
    EXPECT_FALSE(translated->empty()) << "string " << id;
    EXPECT_EQ(placeholders(*translated), placeholders(text)) << "string " << id << ": " << *translated;
  }
}

TEST_P(LanguageModules, HasEveryTextOfTheProgramsTable) {
  for (const quillet::TextTableRow& row : quillet::kTextTable)
    EXPECT_TRUE(module_->string(static_cast<int>(row.id))) << row.name << " missing";
}

TEST_P(LanguageModules, DescribesEveryLineOfEveryWindowWithTheSameShortcuts) {
  for (const auto& [name, own] : resources::programModule()->forms()) {
    const resources::FormDescription* translated = module_->form(name);
    if (!translated) {
      ADD_FAILURE() << "window " << name << " missing";
      continue;
    }
    std::map<std::string, std::string> lines;
    for (const auto& a : translated->assignments) lines[key(a)] = a.value;
    for (const auto& a : own.assignments) {
      auto it = lines.find(key(a));
      if (it == lines.end()) {
        ADD_FAILURE() << name << ": " << key(a) << " missing (" << a.value << ")";
        continue;
      }
      // Shortcuts and layout stay as the program has them; texts are
      // translated, so only their presence counts.
      if (a.property == "shortcut") {
        EXPECT_EQ(it->second, a.value) << name << ": " << key(a);
      }
      if (a.property == "hint") {
        EXPECT_NE(it->second.find('|'), std::string::npos) << name << ": " << key(a);
      }
    }
  }
}

TEST_P(LanguageModules, AppliesToTheWindowsAndTheLanguageMenu) {
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  // Windows created while the module is current read it in their constructor.
  {
    quillet::TfrmAbout about;
    EXPECT_EQ(about.windowTitle().toStdString(), module_->form("TfrmAbout")->assignments.front().value);
    quillet::TfrmAboutTranslation credits;
    EXPECT_FALSE(credits.windowTitle().isEmpty());
    quillet::TfrmMatch match;
    EXPECT_FALSE(match.windowTitle().isEmpty());
  }
  resources::setCurrent(resources::programModule());
  {
    quillet::TfrmQuillet window;
    quillet_test::QuilletWindow w(window);
    QAction* items[] = {nullptr, w.actLangEnglish, w.actLangFrench, w.actLangRussian};
    // The language menu picks the shipped module and re-reads the window.
    items[GetParam().index]->trigger();
    EXPECT_EQ(quillet::CurrentLanguage, GetParam().index);
    EXPECT_TRUE(items[GetParam().index]->isChecked());
    for (const auto& a : module_->form("TfrmQuillet")->assignments) {
      if (a.object == "actFileOpen" && a.property == "caption") {
        EXPECT_EQ(w.actFileOpen->text().toStdString(), a.value);
      }
    }
    EXPECT_EQ(quillet::Text(quillet::TextId::FileTypeDescription), *module_->string(static_cast<int>(quillet::TextId::FileTypeDescription)));
    w.chooseLanguage(0);
  }
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().message.text;
  EXPECT_TRUE(dialogs.problems().empty()) << dialogs.problems().front();
}

// Each menu of the menu bar opens with Alt and a letter of its own in every
// language: Alt and the letter the caption marks opens that menu and no
// other (in French, Alt+E must not leave "Édition" without a key of its
// own, nor open it and "Entrée" by turns).
TEST_P(LanguageModules, EveryMenuOfTheMenuBarHasAnAltKeyOfItsOwn) {
  dialogs::ScriptedDialogs dialogs;
  dialogs::ScriptedDialogs::Installed installed(dialogs);
  resources::setCurrent(resources::programModule());
  quillet::TfrmQuillet window;
  quillet_test::QuilletWindow w(window);
  w.chooseLanguage(GetParam().index);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QMenu* menus[] = {w.mnuFile, w.mnuEdit, w.mnuSearch, w.mnuTable, w.mnuEntry, w.mnuHelp};
  std::set<int> keys;
  for (QMenu* menu : menus) {
    SCOPED_TRACE(menu->title().toStdString());
    const QKeySequence key = QKeySequence::mnemonic(menu->title());
    ASSERT_FALSE(key.isEmpty()) << "no letter marked";
    EXPECT_TRUE(keys.insert(key[0].key()).second) << "a letter another menu has";
    // Typed with its text, as a keyboard of the language gives the letter.
    const QString letter = QString(QChar(static_cast<char16_t>(key[0].key()))).toLower();
    QTest::sendKeyEvent(QTest::Click, &window, key[0].key(), letter, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    if (QWidget* open = QApplication::activePopupWidget()) open->close();
    QApplication::processEvents();
  }
  w.chooseLanguage(0);
}

// The errors of the shared file layer in the module's language: each names
// the file and gives the system's reason.
TEST_P(LanguageModules, FileErrorsNameTheFileAndTheReason) {
  resources::setCurrent(module_);
  resources::installTextProvider();
  auto text = [&](texts::Id id) { return module_->string(id).value_or("<missing>"); };
  QTemporaryDir dir;
  const std::string f = dir.filePath("a.gxt").toStdString(), pipe = dir.filePath("pipe.gxt").toStdString();
  stream::writeFileAtomic(f, std::vector<std::uint8_t>{1});
  {
    test_support::FailingFileSystem full(test_support::FailingFileSystem::Call::Write, ENOSPC);
    EXPECT_EQ(test_helpers::errorOf([&] { stream::writeFileAtomic(f, std::vector<std::uint8_t>{2}); }),
              texts::format(text(texts::FileWriteError), {f, std::strerror(ENOSPC)}));
  }
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const test_helpers::TimeLimit limit(30);
  EXPECT_EQ(test_helpers::errorOf([&] { stream::readFile(pipe); }),
            texts::format(text(texts::FileOpenError), {pipe, text(texts::NotRegularFile)}));
  EXPECT_EQ(test_helpers::errorOf([&] { stream::writeFileAtomic(pipe, std::vector<std::uint8_t>{2}); }),
            texts::format(text(texts::FileCreateError), {pipe, text(texts::NotRegularFile)}));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageModules, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(info.param.extension); });

}  // namespace
