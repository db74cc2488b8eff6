#pragma once
// The main window and its dialogs as a test sees them: their components found
// by objectName, what the user reads from them, and the steps a user takes
// (select rows, edit a value, rename in place, type candidate names).

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <initializer_list>

#include "platform/widgets/splitter.h"
#include "tests/support/scripted_dialogs.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/tfrm_about.h"
#include "textedit/ui/tfrm_match.h"
#include "textedit/ui/tfrm_quillet.h"
#include "textedit/ui/value_box.h"

namespace quillet_test {

// The component `name` of `window`; a missing one fails the test.
template <class T>
T* findPart(QObject& window, const char* name) {
  T* part = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(part) << "no component " << name;
  return part;
}

struct QuilletWindow {
  explicit QuilletWindow(quillet::TfrmQuillet& w) : window(&w) {}

  quillet::TfrmQuillet* window;

#define QUILLET_PART(type, name) type* name = findPart<type>(*window, #name)
  QUILLET_PART(QMenuBar, tbrMainMenu);
  QUILLET_PART(QToolBar, tbrStandard);
  QUILLET_PART(QWidget, pnlNavig);
  QUILLET_PART(quillet::TListView, lstTables);
  QUILLET_PART(widgets::TSplitter, SplitterH);
  QUILLET_PART(quillet::TListView, lstEntries);
  QUILLET_PART(widgets::TSplitter, SplitterV);
  QUILLET_PART(quillet::TValueBox, memText);
  QUILLET_PART(QLabel, StatusPanel0);
  QUILLET_PART(QLabel, StatusPanel1);
  QUILLET_PART(quillet::TFindDialog, dlgFindName);
  QUILLET_PART(quillet::TFindDialog, dlgFindValue);
  QUILLET_PART(QMenu, mnuFile);
  QUILLET_PART(QMenu, mnuLanguage);
  QUILLET_PART(QMenu, mnuEdit);
  QUILLET_PART(QMenu, mnuSearch);
  QUILLET_PART(QMenu, mnuTable);
  QUILLET_PART(QMenu, mnuEntry);
  QUILLET_PART(QMenu, mnuHelp);
  QUILLET_PART(QAction, actFileOpen);
  QUILLET_PART(QAction, actFileSave);
  QUILLET_PART(QAction, actFileSaveAs);
  QUILLET_PART(QAction, actFileClose);
  QUILLET_PART(QAction, actFileAssociate);
  QUILLET_PART(QAction, actRestoreAssociation);
  QUILLET_PART(QAction, actLangDefault);
  QUILLET_PART(QAction, actLangEnglish);
  QUILLET_PART(QAction, actLangFrench);
  QUILLET_PART(QAction, actLangRussian);
  QUILLET_PART(QAction, actFileExit);
  QUILLET_PART(QAction, actEditUndo);
  QUILLET_PART(QAction, actEditCut);
  QUILLET_PART(QAction, actEditCopy);
  QUILLET_PART(QAction, actEditPaste);
  QUILLET_PART(QAction, actEditDelete);
  QUILLET_PART(QAction, actEditSelectAll);
  QUILLET_PART(QAction, actEditRememberNames);
  QUILLET_PART(QAction, actSearchFindName);
  QUILLET_PART(QAction, actSearchNextName);
  QUILLET_PART(QAction, actSearchFindValue);
  QUILLET_PART(QAction, actSearchNextValue);
  QUILLET_PART(QAction, actSearchMatch);
  QUILLET_PART(QAction, actTableAdd);
  QUILLET_PART(QAction, actTableDelete);
  QUILLET_PART(QAction, actTableRename);
  QUILLET_PART(QAction, actEntryAdd);
  QUILLET_PART(QAction, actEntryDelete);
  QUILLET_PART(QAction, actEntryRename);
  QUILLET_PART(QAction, actHelpAbout);
  QUILLET_PART(QAction, actAboutTranslation);
#undef QUILLET_PART

  // The file has changes that are not saved, as the enabled Save shows.
  bool modified() const { return actFileSave->isEnabled(); }
  // A file is open (also one whose open failed half-way), as the enabled
  // Close shows.
  bool fileOpen() const { return actFileClose->isEnabled(); }
  // The file name Save As offers, which is where Save writes; the dialog is
  // cancelled. Only while a file is open.
  std::string offeredFileName(dialogs::ScriptedDialogs& dialogs) {
    dialogs.answerSave(std::nullopt);
    actFileSaveAs->trigger();
    EXPECT_EQ(dialogs.pending(), 0u) << "Save As asked for no file name";
    return dialogs.shown().empty() ? std::string() : dialogs.shown().back().file.fileName;
  }
  // The table a row of the table list shows.
  gxt::TGXTTable* table(int row) const { return lstTables->row(row)->table(); }
  // Picks a language in the File menu's language list: 0 is the default, then
  // English, French and Russian.
  void chooseLanguage(int index) {
    QAction* items[] = {actLangDefault, actLangEnglish, actLangFrench, actLangRussian};
    items[index]->trigger();
  }
  // Clicks Find Next in a find dialog, as the user does with the dialog open.
  static void findNext(quillet::TFindDialog* dialog) {
    if (auto* button = findPart<QPushButton>(*dialog, "btnFindNext")) button->click();
  }
  // The text of status-bar panel 0 (hash) or 1 (hint).
  QString StatusPanelText(int panel) const { return panel == 0 ? StatusPanel0->text() : StatusPanel1->text(); }

  // Selects exactly these rows of a list (by position).
  static void selectRows(quillet::TListView* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->row(r)->setSelected(true);
  }
  // Puts `text` into the value box as the user's edit and moves the focus
  // away, which stores it.
  void editValue(const QString& text) {
    memText->setFocus();
    memText->selectAll();
    memText->insertPlainText(text);
    lstEntries->setFocus();
  }
  // Opens the in-place rename box on a row, as F2 or a click on the lone
  // selected row does.
  static QLineEdit* openRenameBox(quillet::TListView* list, int row) {
    list->editItem(list->row(row), 0);
    auto* line = list->findChild<QLineEdit*>();
    EXPECT_TRUE(line) << "no rename box";
    return line;
  }
  // Renames a row in place: types `text` into its box and presses Enter.
  static void renameInPlace(quillet::TListView* list, int row, const QString& text) {
    QLineEdit* line = openRenameBox(list, row);
    if (!line) return;
    line->setText(text);
    QTest::keyClick(line, Qt::Key_Return);
    settle();
  }
  // Lets queued work run: the rename box commits through a queued call and is
  // deleted later.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

#define QUILLET_DIALOG_PART(type, name) type* name = findPart<type>(*dialog, #name)

// The String List Match dialog: its text box, tool bar and actions.
struct MatchDialog {
  explicit MatchDialog(quillet::TfrmMatch& d) : dialog(&d) {}

  quillet::TfrmMatch* dialog;

  QUILLET_DIALOG_PART(QPlainTextEdit, memStrings);
  QUILLET_DIALOG_PART(QToolBar, tbrOperations);
  QUILLET_DIALOG_PART(QAction, actFileOpen);
  QUILLET_DIALOG_PART(QAction, actEditCopy);
  QUILLET_DIALOG_PART(QAction, actEditPaste);
  QUILLET_DIALOG_PART(QAction, actEditClear);
  QUILLET_DIALOG_PART(QAction, actActionAccept);
  QUILLET_DIALOG_PART(QAction, actActionCancel);

  // Types `text` into the text box where its cursor is; each '\n' is a press
  // of Enter.
  void type(const QString& text) {
    memStrings->setFocus();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(memStrings, Qt::Key_Return);
      QTest::keyClicks(memStrings, lines[i]);
    }
  }
  // Clicks a button of the tool bar (btnOpen, btnCopy, btnPaste, btnClear,
  // btnAccept, btnCancel).
  void click(const char* button) {
    if (auto* b = findPart<QToolButton>(*tbrOperations, button)) QTest::mouseClick(b, Qt::LeftButton);
  }
};

// The About box and start-up splash: the picture and its labels.
struct AboutBox {
  explicit AboutBox(quillet::TfrmAbout& d) : dialog(&d) {}

  quillet::TfrmAbout* dialog;

  QUILLET_DIALOG_PART(QLabel, imgSplash);
  QUILLET_DIALOG_PART(QLabel, lblAuthor);
  QUILLET_DIALOG_PART(QLabel, lblVersion);
  QUILLET_DIALOG_PART(QLabel, lblLoading);
};
#undef QUILLET_DIALOG_PART

}  // namespace quillet_test
