#pragma once
// The main window of quilletedit: the open GXT file, its table and entry
// lists, the value box, the file commands and the state every other command
// works on. Component names are the objectNames the window description uses;
// handlers keep the names of the events they serve.

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <optional>

#include "platform/dialogs/dialogs.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QTreeWidgetItem;
class QStyleOptionViewItem;

namespace widgets {
class TActionLink;
class TFileDialogComponent;
class TSplitter;
}  // namespace widgets

namespace codepage {
class Unheld;
}  // namespace codepage

namespace gxt {
class TGXTFile;
class TGXTTable;
class TGXTEntry;
}  // namespace gxt

namespace quillet {

class TFindDialog;
class TListItem;
class TListView;
class TNamesIni;
class TValueBox;
enum class TextId : int;

class TfrmQuillet : public QMainWindow {
  Q_OBJECT
 public:
  // The program creates, shows and frees the window; everything else is the
  // window's own, reached by the user through its components.
  // `fileArgument` is the program's first command-line argument, if any.
  explicit TfrmQuillet(std::optional<QString> fileArgument = std::nullopt, QWidget* parent = nullptr);
  ~TfrmQuillet() override;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // --- State every command of the window works on ---
  std::unique_ptr<gxt::TGXTFile> FGXTFile;
  std::unique_ptr<TNamesIni> FNames;
  bool FModified = false;
  QString FFileName;
  dialogs::Button FCloseAnswer = dialogs::Button::No;
  bool FDestroyed = false;

  // --- Components (their objectNames are these names) ---
  QWidget* ControlBar;
  QMenuBar* tbrMainMenu;
  QToolBar* tbrStandard;
  QWidget* pnlNavig;
  TListView* lstTables;
  widgets::TSplitter* SplitterH;
  TListView* lstEntries;
  widgets::TSplitter* SplitterV;
  TValueBox* memText;
  QStatusBar* StatusBar;
  QLabel* StatusPanel0;
  QLabel* StatusPanel1;
  TFindDialog* dlgFindName;
  TFindDialog* dlgFindValue;

  QMenu* mnuFile;
  QMenu* mnuLanguage;
  QMenu* mnuEdit;
  QMenu* mnuSearch;
  QMenu* mnuTable;
  QMenu* mnuEntry;
  QMenu* mnuHelp;

  QAction* actFileOpen;
  QAction* actFileSave;
  QAction* actFileSaveAs;
  QAction* actFileClose;
  QAction* actFileAssociate;
  QAction* actRestoreAssociation;
  QActionGroup* grpLanguage;
  QAction* actLangDefault;
  QAction* actLangEnglish;
  QAction* actLangFrench;
  QAction* actLangRussian;
  QAction* actFileExit;
  QAction* actEditUndo;
  QAction* actEditCut;
  QAction* actEditCopy;
  QAction* actEditPaste;
  QAction* actEditDelete;
  QAction* actEditSelectAll;
  QAction* actEditRememberNames;
  QAction* actSearchFindName;
  QAction* actSearchNextName;
  QAction* actSearchFindValue;
  QAction* actSearchNextValue;
  QAction* actSearchMatch;
  QAction* actTableAdd;
  QAction* actTableDelete;
  QAction* actTableRename;
  QAction* actEntryAdd;
  QAction* actEntryDelete;
  QAction* actEntryRename;
  QAction* actHelpAbout;
  QAction* actAboutTranslation;

  widgets::TFileDialogComponent* dlgOpen;    // actFileOpen/Dialog
  widgets::TFileDialogComponent* dlgSaveAs;  // actFileSaveAs/Dialog

  // --- Building the window ---
  void CreateComponents();
  void CreateActions();
  void CreateMenus();
  void ConnectEvents();
  QAction* NewAction(const char* name, const char* icon = nullptr);
  widgets::TActionLink* Link(QAction* target, const char* name);

  // --- The window's own events ---
  void FormCreate(const std::optional<QString>& fileArgument);
  void FormShow();
  // True when the window may close.
  bool FormCloseQuery();
  void FormDestroy();
  void ApplicationEventsHint(const QString& hint);
  // Enables the standard edit actions from the focused text box.
  void UpdateEditActions();
  // Lays out the left panel again after its contents or extent changed.
  void RelayoutNavigation();

  // --- File commands ---
  void actFileOpenExecute();
  void actFileOpenAccept();
  void actFileCloseExecute();
  void actFileSaveExecute();
  void actFileSaveAsExecute();
  void actFileSaveAsBeforeExecute();
  void actFileSaveAsAccept();
  void actFileExitExecute();
  void LoadFile(const QString& fileName);
  void SaveFile();
  // Stores a value being typed, as leaving the value box would, so that the
  // commands that save, close or replace the file, or select another entry
  // (find, add, delete, String List Match), see it.
  void StorePendingValue();

  // --- The lists and the value box ---
  void UpdateActionStates();
  void ShowTables();
  void ShowEntries(TListItem* row);
  void lstTablesSelectItem();
  void lstEntriesSelectItem();
  void memTextExit();
  // The value box holds an edit that differs from the selected entry's value:
  // a change, as a committed one is, for Save and every save path.
  bool ValueBoxChanged() const;
  // Says once which characters the user typed into a value or a name were
  // stored as "?", the code page having none for them; nothing when none was.
  void SayCharactersReplaced(const codepage::Unheld& unheld);
  // A table or entry name the user typed, in the code page, said as above.
  std::string TypedName(const QString& text);
  void ListViewColumnClick(TListView* list, int column);
  void lstTablesCustomDrawItem(TListItem* item, QStyleOptionViewItem& option);
  // In-place edit done: `S` is the new caption, and the row's caption is
  // what the handler leaves in it.
  void lstTablesEdited(TListItem* item, QString& S);
  void lstEntriesEdited(TListItem* item, QString& S);
  void lstTablesKeyUp(int key, Qt::KeyboardModifiers shift);
  void lstEntriesKeyUp(int key, Qt::KeyboardModifiers shift);

  // --- Table and entry commands ---
  void actTableAddExecute();
  void actTableDeleteExecute();
  void actTableRenameExecute();
  void actEntryAddExecute();
  void actEntryDeleteExecute();
  void actEntryRenameExecute();
  void AddTableNamed(const std::string& Name);
  void DeleteSelectedTables();
  QString RenameTableItem(const QString& Text, TListItem* Item);
  void AddEntryToSelectedTable(const QString& Name);
  void DeleteSelectedEntries();
  // The entry's new name, or nothing when no rename took place.
  std::optional<QString> RenameSelectedEntry(const QString& Text);

  // --- Find and String List Match ---
  enum class Search { Name, Value };
  void actSearchFindNameExecute();
  void actSearchNextNameExecute();
  void actSearchFindValueExecute();
  void actSearchNextValueExecute();
  void dlgFindNameFind();
  void dlgFindValueFind();
  // The search both find dialogs run. A hit is selected; a text holding
  // characters the code page cannot hold is not searched, and they are named
  // at once.
  enum class FindResult { Hit, NotFound, NotSearched };
  FindResult FindAndSelect(Search kind, TFindDialog& dialog);
  void actSearchMatchExecute();

  // --- The names object: readable names stored or dropped under entry hashes ---
  void RememberName(const std::string& TableName, const std::string& EntryName, std::uint32_t Hash);
  void ForgetName(const std::string& TableName, std::uint32_t Hash);
  void LoadRememberedNames();
  // FNames := the names object of `namesFile`; says once when that file is
  // not in the names format and will be left alone.
  void CreateNames(const std::string& namesFile);
  // Says, when the names file (found to be the file's) holds a key that is
  // not a hash, which key and line, and that the file is left alone.
  void SayBadKey();
  // Says why the names file is left as it is: `text` with the file's path
  // (and a bad key and its line, for the texts that name them).
  void SayNamesFile(TextId text, const std::string& key = {}, int line = 0);
  // Writes the names object to its file when Remember Names is on.
  void WriteNamesFile();

  // --- Commands defined beside the parts of the program they use (settings,
  // association, language, about) ---
  void LoadSettings();
  void SaveSettings();
  void actFileAssociateExecute();
  void actRestoreAssociationExecute();
  void actLanguageChange(QAction* sender);
  void SetLanguage(int index);
  // No list column narrower than its title after a language or layout change.
  void KeepColumnTitlesVisible();
  // The window's geometry kept within the screen it is on, as a stored one
  // is; after a language switch has applied its description's geometry.
  void KeepOnScreen();
  void actHelpAboutExecute();
  void actAboutTranslationExecute();
};

}  // namespace quillet
