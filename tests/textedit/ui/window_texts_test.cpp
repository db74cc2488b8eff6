// The window's texts, shortcuts, menus and layout as the program shows them,
// and the hints in the status bar.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolBar>
#include <algorithm>

#include "platform/widgets/action_link.h"
#include "platform/widgets/splitter.h"
#include "tests/textedit/ui/fixture.h"
#include "textedit/ui/find_dialog.h"
#include <QApplication>

namespace quillet_test {
namespace {

using quillet_test::QuilletWindow;

struct ActionText {
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* hint;
};

const ActionText kActions[] = {
    {"actFileOpen", "&Open...", "Ctrl+O", "Open|Open a GXT file"},
    {"actFileSave", "&Save", "Ctrl+S", "Save|Save the opened file"},
    {"actFileSaveAs", "Save &As...", "", "Save As|Save the opened file with a new name"},
    {"actFileClose", "&Close", "", "Close|Close the active file"},
    {"actFileAssociate", "Create GXT Association", "", "Create GXT Association|Associate GXT files with this program"},
    {"actRestoreAssociation", "Restore GXT Association", "",
     "Restore GXT Association|Restore the association of GXT files to the program that was used before"},
    {"actLangDefault", "&Default", "",
     "Default Language|Determine language settings based on the language of the operating system"},
    {"actLangEnglish", "&English", "", "English Language|Set program language to English"},
    {"actLangFrench", "&French", "", "French Language|Set program language to French"},
    {"actLangRussian", "&Russian", "", "Russian Language|Set program language to Russian"},
    {"actFileExit", "E&xit", "", "Exit|Quit Quillet Editor"},
    {"actEditUndo", "&Undo", "Ctrl+Z", "Undo|Revert the last change to the entry value"},
    {"actEditCut", "Cu&t", "Ctrl+X", "Cut|Cut the selection and put it on the Clipboard"},
    {"actEditCopy", "&Copy", "Ctrl+C", "Copy|Copy the selection and put it on the Clipboard"},
    {"actEditPaste", "&Paste", "Ctrl+V", "Paste|Insert Clipboard contents"},
    {"actEditDelete", "&Delete", "Del", "Delete|Erase the selection"},
    {"actEditSelectAll", "Select &All", "Ctrl+A", "Select All|Select the entire entry value"},
    {"actEditRememberNames", "Remember Names in INI-File", "",
     "Remember entry names|Creates an ini-file in the same folder as the source file which stores the names of the "
     "entries"},
    {"actSearchFindName", "&Find Name...", "Ctrl+N", "Find Name|Search for an entry name in the entire file"},
    {"actSearchNextName", "Find Next Name", "F4",
     "Find Next Name|Search for the next entry name with the last specified search parameters"},
    {"actSearchFindValue", "Find Value...", "Ctrl+F", "Find Value|Search for an entry with a specific value in all the tables"},
    {"actSearchNextValue", "Find Next Value", "F3",
     "Find Next Value|Search for the next entry value with the last specified search parameters"},
    {"actSearchMatch", "String List Match", "", "String List Match|Searches the whole file for occurences of strings in a list"},
    {"actTableAdd", "Add...", "", "Add Table|Insert a new table"},
    {"actTableDelete", "Delete...", "", "Delete Table|Remove the selected table and all its entries"},
    {"actTableRename", "Rename", "", "Rename Table|Rename the selected table"},
    {"actEntryAdd", "Add...", "", "Add Entry|Insert a new entry to the table"},
    {"actEntryDelete", "Delete...", "", "Delete Entry|Remove the selected entry from the table"},
    {"actEntryRename", "Rename", "", "Rename Entry|Rename the selected entry"},
    {"actHelpAbout", "&About...", "", "About|Display version information"},
    {"actAboutTranslation", "About &Translation Modules...", "",
     "About Translation Modules|Display information about translation modules"},
};

TEST_F(WindowTest, ActionsHaveTheirCaptionsShortcutsAndHints) {
  QuilletWindow& w = start();
  for (const ActionText& a : kActions) {
    auto* action = w.window->findChild<QAction*>(a.name);
    ASSERT_NE(action, nullptr) << a.name;
    EXPECT_EQ(action->text().toStdString(), a.caption) << a.name;
    EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), a.shortcut) << a.name;
    EXPECT_EQ(action->property("hint").toString().toStdString(), a.hint) << a.name;
    std::string hint = a.hint;
    EXPECT_EQ(action->toolTip().toStdString(), hint.substr(0, hint.find('|'))) << a.name;
  }
}

// Menu entries in order: the action's own caption or the menu's, '-' for a
// separator, '>' for a submenu.
std::vector<std::string> menuEntries(QMenu* m) {
  std::vector<std::string> out;
  for (QAction* a : m->actions()) {
    if (a->isSeparator()) {
      out.push_back("-");
    } else if (a->menu()) {
      out.push_back(">" + a->menu()->title().toStdString());
    } else if (auto* link = qobject_cast<widgets::TActionLink*>(a)) {
      out.push_back(link->Caption().toStdString() + " [" + link->Target()->objectName().toStdString() + "]");
    } else {
      out.push_back(a->text().toStdString());
    }
  }
  return out;
}

TEST_F(WindowTest, MenusAndToolBarHoldTheirCommandsInOrder) {
  QuilletWindow& w = start();
  std::vector<std::string> titles;
  for (QAction* a : w.tbrMainMenu->actions()) titles.push_back(a->menu()->title().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Search", "&Table", "E&ntry", "&Help"}));
  EXPECT_EQ(menuEntries(w.mnuFile),
            (std::vector<std::string>{"&Open...", "&Save", "Save &As...", "&Close", "-",
                                      "C&reate GXT Association [actFileAssociate]",
                                      "R&estore GXT Association [actRestoreAssociation]", "-", ">&Language", "-",
                                      "E&xit"}));
  EXPECT_EQ(menuEntries(w.mnuLanguage), (std::vector<std::string>{"&Default", "&English", "&French", "&Russian"}));
  EXPECT_EQ(menuEntries(w.mnuEdit),
            (std::vector<std::string>{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "-", "&Delete", "Select &All", "-",
                                      "&Remember Names in INI-File [actEditRememberNames]"}));
  EXPECT_EQ(menuEntries(w.mnuSearch),
            (std::vector<std::string>{"&Find Name...", "F&ind Next Name [actSearchNextName]", "-",
                                      "Fi&nd Value... [actSearchFindValue]", "Fin&d Next Value [actSearchNextValue]",
                                      "-", "&String List Match [actSearchMatch]"}));
  EXPECT_EQ(menuEntries(w.mnuTable), (std::vector<std::string>{"&Add... [actTableAdd]", "&Delete... [actTableDelete]",
                                                               "&Rename [actTableRename]"}));
  EXPECT_EQ(menuEntries(w.mnuEntry), (std::vector<std::string>{"&Add... [actEntryAdd]", "&Delete... [actEntryDelete]",
                                                               "&Rename [actEntryRename]"}));
  EXPECT_EQ(menuEntries(w.mnuHelp), (std::vector<std::string>{"&About...", "About &Translation Modules..."}));

  std::vector<std::string> tools;
  for (QAction* a : w.tbrStandard->actions()) {
    if (a->isSeparator()) {
      tools.push_back("-");
    } else if (auto* link = qobject_cast<widgets::TActionLink*>(a)) {
      tools.push_back(link->Caption().toStdString() + " [" + link->Target()->objectName().toStdString() + "]");
    } else {
      tools.push_back(a->objectName().toStdString());
    }
  }
  EXPECT_EQ(tools, (std::vector<std::string>{"actFileOpen", "actFileSave", "actFileClose", "-", "actEditUndo",
                                             "actEditCut", "Co&py [actEditCopy]", "P&aste [actEditPaste]", "-",
                                             "actSearchFindName", "F&ind Value... [actSearchFindValue]"}));
  EXPECT_EQ(w.tbrStandard->toolButtonStyle(), Qt::ToolButtonIconOnly);
  for (QAction* a : w.tbrStandard->actions()) {
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    }
  }
  EXPECT_EQ(w.tbrMainMenu->windowTitle(), "Main Menu");
  EXPECT_EQ(w.tbrStandard->windowTitle(), "Standard");
}

TEST_F(WindowTest, MenuLinksFollowTheirActions) {
  std::string p = writeSample();
  QuilletWindow& w = start(QString::fromStdString(p));
  auto* link = w.window->findChild<widgets::TActionLink*>("miTableAdd");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->isEnabled());
  w.actFileClose->trigger();
  EXPECT_FALSE(link->isEnabled());
  auto* next = w.window->findChild<widgets::TActionLink*>("miSearchNextName");
  EXPECT_EQ(next->text(), "F&ind Next Name\tF4");
  auto* remember = w.window->findChild<widgets::TActionLink*>("miEditRememberNames");
  remember->trigger();
  EXPECT_FALSE(w.actEditRememberNames->isChecked());
  EXPECT_FALSE(remember->isChecked());
}

TEST_F(WindowTest, WindowLayoutAndTitles) {
  QuilletWindow& w = start();
  EXPECT_EQ(w.window->windowTitle(), "Quillet Editor");
  EXPECT_EQ(w.window->size(), QSize(640, 480));
  // The description's 301, 364, moved up and left only as far as the screen
  // needs to hold the whole window.
  const QRect area = w.window->screen()->availableGeometry();
  EXPECT_EQ(w.window->pos(), QPoint(std::max(area.left(), std::min(301, area.left() + area.width() - 640)),
                                    std::max(area.top(), std::min(364, area.top() + area.height() - 480))));
  EXPECT_EQ(w.pnlNavig->width(), 209);
  EXPECT_EQ(w.lstTables->height(), 172);
  EXPECT_EQ(w.SplitterH->height(), 2);
  EXPECT_EQ(w.SplitterV->width(), 2);
  EXPECT_EQ(w.StatusPanel0->width(), 100);
  EXPECT_EQ(w.StatusPanel0->alignment(), Qt::AlignCenter);
  EXPECT_EQ(w.lstTables->headerItem()->text(0), "Table Name");
  EXPECT_EQ(w.lstEntries->headerItem()->text(0), "Entry Name");
  EXPECT_EQ(w.lstEntries->headerItem()->text(1), "Value");
  EXPECT_EQ(w.lstEntries->columnWidth(0), 85);
  EXPECT_EQ(w.lstTables->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(w.lstEntries->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(w.window->font().pixelSize(), 11);
  EXPECT_EQ(w.window->focusWidget(), w.lstTables);
}

TEST_F(WindowTest, FindDialogsStartWithTheirOptions) {
  QuilletWindow& w = start();
  int name = w.dlgFindName->Options();
  EXPECT_TRUE(name & quillet::TFindDialog::Down);
  for (int hidden : {quillet::TFindDialog::HideMatchCase, quillet::TFindDialog::DisableMatchCase,
                     quillet::TFindDialog::HideWholeWord, quillet::TFindDialog::DisableWholeWord}) {
    EXPECT_TRUE(name & hidden);
    EXPECT_FALSE(w.dlgFindValue->Options() & hidden);
  }
  EXPECT_EQ(w.dlgFindValue->Options(), quillet::TFindDialog::Down);
  EXPECT_EQ(w.dlgFindName->windowTitle(), "Find");

  // A find text enables Find Next; closing the file clears both texts.
  std::string p = writeSample();
  dialogs_.answerOpen(std::vector<std::string>{p});
  w.actFileOpen->trigger();
  w.dlgFindName->SetFindText("A_ONE");
  w.dlgFindValue->SetFindText("Beta");
  EXPECT_TRUE(w.actSearchNextName->isEnabled());
  EXPECT_TRUE(w.actSearchNextValue->isEnabled());
  w.actFileClose->trigger();
  EXPECT_TRUE(w.dlgFindName->FindText().isEmpty());
  EXPECT_TRUE(w.dlgFindValue->FindText().isEmpty());
  EXPECT_FALSE(w.actSearchNextName->isEnabled());
  EXPECT_FALSE(w.actSearchNextValue->isEnabled());
}

TEST_F(WindowTest, HintsShowTheirLongPartInPanelOne) {
  QuilletWindow& w = start();
  QStatusTipEvent tip(w.actFileOpen->statusTip());
  QApplication::sendEvent(w.window, &tip);
  EXPECT_EQ(w.StatusPanelText(1), "Open a GXT file");
  QStatusTipEvent plain("No bar here");
  QApplication::sendEvent(w.window, &plain);
  EXPECT_EQ(w.StatusPanelText(1), "No bar here");
  QStatusTipEvent cleared("");
  QApplication::sendEvent(w.window, &cleared);
  EXPECT_EQ(w.StatusPanelText(1), "");
}

}  // namespace
}  // namespace quillet_test
