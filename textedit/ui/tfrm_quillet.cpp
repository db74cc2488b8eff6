// The main window: its components, actions, menus and tool bar, and the
// window's own events (create, show, close, destroy, hints).

#include "textedit/ui/tfrm_quillet.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/resources/form_reader.h"
#include "platform/widgets/guarded.h"
#include "textedit/gxt/gxt_model.h"
#include "platform/widgets/action_icons.h"
#include "platform/widgets/action_link.h"
#include "platform/widgets/file_dialog_component.h"
#include "textedit/ui/find_dialog.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/program_resources.h"
#include "platform/widgets/splitter.h"
#include "textedit/ui/value_box.h"

namespace quillet {

TfrmQuillet::TfrmQuillet(std::optional<QString> fileArgument, QWidget* parent) : QMainWindow(parent) {
  setObjectName("TfrmQuillet");
  InstallProgramResources();
  CreateActions();
  CreateComponents();
  CreateMenus();
  // The description of the window from the current resource module.
  resources::readFormResource("TfrmQuillet", resources::current().get(), this);
  ConnectEvents();
  lstTables->setFocus();
  widgets::guarded([&] { FormCreate(fileArgument); });
}

TfrmQuillet::~TfrmQuillet() {
  widgets::guarded([&] { FormDestroy(); });
  // The components outlive this part of the object: their signals must not
  // reach the window's handlers any more.
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  for (QObject* o : findChildren<QObject*>()) disconnect(o, nullptr, this, nullptr);
  lstTables->OnCustomDrawItem = nullptr;
  lstTables->OnKeyUp = nullptr;
  lstEntries->OnKeyUp = nullptr;
  lstTables->OnEdited = nullptr;
  lstEntries->OnEdited = nullptr;
}

QAction* TfrmQuillet::NewAction(const char* name, const char* icon) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  if (icon) a->setIcon(widgets::ActionIcon(icon));
  addAction(a);  // shortcuts work wherever the focus is in the window
  return a;
}

widgets::TActionLink* TfrmQuillet::Link(QAction* target, const char* name) {
  auto* l = new widgets::TActionLink(target, this);
  l->setObjectName(name);
  return l;
}

void TfrmQuillet::CreateActions() {
  actFileOpen = NewAction("actFileOpen", "document-open");
  dlgOpen = new widgets::TFileDialogComponent(actFileOpen);
  dlgOpen->Request.fileMustExist = true;
  dlgOpen->Request.pathMustExist = true;
  dlgOpen->Request.hideReadOnly = true;
  actFileSave = NewAction("actFileSave", "document-save");
  actFileSaveAs = NewAction("actFileSaveAs", "document-save-as");
  dlgSaveAs = new widgets::TFileDialogComponent(actFileSaveAs);
  dlgSaveAs->Request.overwritePrompt = true;
  dlgSaveAs->Request.hideReadOnly = true;
  actFileClose = NewAction("actFileClose", "window-close");
  actFileAssociate = NewAction("actFileAssociate");
  actRestoreAssociation = NewAction("actRestoreAssociation");
  grpLanguage = new QActionGroup(this);
  grpLanguage->setExclusive(true);
  for (QAction** a : {&actLangDefault, &actLangEnglish, &actLangFrench, &actLangRussian}) {
    const char* name = a == &actLangDefault   ? "actLangDefault"
                       : a == &actLangEnglish ? "actLangEnglish"
                       : a == &actLangFrench  ? "actLangFrench"
                                              : "actLangRussian";
    *a = NewAction(name);
    (*a)->setCheckable(true);
    grpLanguage->addAction(*a);
  }
  actLangDefault->setChecked(true);
  actFileExit = NewAction("actFileExit", "application-exit");
  actEditUndo = NewAction("actEditUndo", "edit-undo");
  actEditCut = NewAction("actEditCut", "edit-cut");
  actEditCopy = NewAction("actEditCopy", "edit-copy");
  actEditPaste = NewAction("actEditPaste", "edit-paste");
  actEditDelete = NewAction("actEditDelete", "edit-delete");
  actEditSelectAll = NewAction("actEditSelectAll", "edit-select-all");
  actEditRememberNames = NewAction("actEditRememberNames");
  actEditRememberNames->setCheckable(true);
  actEditRememberNames->setChecked(true);
  actSearchFindName = NewAction("actSearchFindName", "edit-find");
  actSearchNextName = NewAction("actSearchNextName");
  actSearchFindValue = NewAction("actSearchFindValue", "system-search");
  actSearchNextValue = NewAction("actSearchNextValue");
  actSearchMatch = NewAction("actSearchMatch");
  actTableAdd = NewAction("actTableAdd");
  actTableDelete = NewAction("actTableDelete");
  actTableRename = NewAction("actTableRename");
  actEntryAdd = NewAction("actEntryAdd");
  actEntryDelete = NewAction("actEntryDelete");
  actEntryRename = NewAction("actEntryRename");
  actHelpAbout = NewAction("actHelpAbout", "help-about");
  actAboutTranslation = NewAction("actAboutTranslation");
  // The edit actions act on the focused text box; they become enabled from it.
  for (QAction* a : {actEditUndo, actEditCut, actEditCopy, actEditPaste, actEditDelete, actEditSelectAll}) {
    a->setEnabled(false);
  }
}

void TfrmQuillet::CreateComponents() {
  ControlBar = new QWidget(this);
  ControlBar->setObjectName("ControlBar");
  auto* bars = new QVBoxLayout(ControlBar);
  bars->setContentsMargins(0, 0, 0, 0);
  bars->setSpacing(0);
  tbrMainMenu = new QMenuBar(ControlBar);
  tbrMainMenu->setObjectName("tbrMainMenu");
  tbrStandard = new QToolBar(ControlBar);
  tbrStandard->setObjectName("tbrStandard");
  tbrStandard->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbrStandard->setIconSize(QSize(24, 24));
  tbrStandard->setMovable(false);
  tbrStandard->setFloatable(false);
  bars->addWidget(tbrMainMenu);
  bars->addWidget(tbrStandard);
  setMenuWidget(ControlBar);

  auto* client = new QWidget(this);
  client->setObjectName("pnlClient");
  auto* row = new QHBoxLayout(client);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  pnlNavig = new QWidget(client);
  pnlNavig->setObjectName("pnlNavig");
  pnlNavig->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* col = new QVBoxLayout(pnlNavig);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  lstTables = new TListView(pnlNavig);
  lstTables->setObjectName("lstTables");
  lstTables->setColumnCount(1);
  lstTables->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  SplitterH = new widgets::TSplitter(Qt::Vertical, lstTables, pnlNavig);
  SplitterH->setObjectName("SplitterH");
  lstEntries = new TListView(pnlNavig);
  lstEntries->setObjectName("lstEntries");
  lstEntries->setColumnCount(2);
  col->addWidget(lstTables);
  col->addWidget(SplitterH);
  col->addWidget(lstEntries, 1);

  SplitterV = new widgets::TSplitter(Qt::Horizontal, pnlNavig, client);
  SplitterV->setObjectName("SplitterV");
  memText = new TValueBox(client);
  memText->setObjectName("memText");
  row->addWidget(pnlNavig);
  row->addWidget(SplitterV);
  row->addWidget(memText, 1);
  setCentralWidget(client);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusPanel0 = new QLabel(StatusBar);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setAlignment(Qt::AlignCenter);
  StatusPanel0->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  StatusPanel0->setFrameShape(QFrame::Panel);
  StatusPanel0->setFrameShadow(QFrame::Sunken);
  StatusPanel1 = new QLabel(StatusBar);
  StatusPanel1->setObjectName("StatusPanel1");
  StatusPanel1->setFrameShape(QFrame::Panel);
  StatusPanel1->setFrameShadow(QFrame::Sunken);
  StatusBar->addWidget(StatusPanel0);
  StatusBar->addWidget(StatusPanel1, 1);
  setStatusBar(StatusBar);

  dlgFindName = new TFindDialog(this);
  dlgFindName->setObjectName("dlgFindName");
  dlgFindName->SetOptions(TFindDialog::Down | TFindDialog::HideMatchCase | TFindDialog::DisableMatchCase |
                          TFindDialog::HideWholeWord | TFindDialog::DisableWholeWord);
  dlgFindValue = new TFindDialog(this);
  dlgFindValue->setObjectName("dlgFindValue");
  dlgFindValue->SetOptions(TFindDialog::Down);
}

void TfrmQuillet::CreateMenus() {
  auto menu = [this](const char* name) {
    auto* m = new QMenu(tbrMainMenu);
    m->setObjectName(name);
    tbrMainMenu->addMenu(m);
    return m;
  };
  mnuFile = menu("mnuFile");
  mnuFile->addAction(actFileOpen);
  mnuFile->addAction(actFileSave);
  mnuFile->addAction(actFileSaveAs);
  mnuFile->addAction(actFileClose);
  mnuFile->addSeparator();
  mnuFile->addAction(Link(actFileAssociate, "miFileAssociate"));
  mnuFile->addAction(Link(actRestoreAssociation, "miRestoreAssociation"));
  mnuFile->addSeparator();
  mnuLanguage = new QMenu(mnuFile);
  mnuLanguage->setObjectName("mnuLanguage");
  mnuLanguage->addActions({actLangDefault, actLangEnglish, actLangFrench, actLangRussian});
  mnuFile->addMenu(mnuLanguage);
  mnuFile->addSeparator();
  mnuFile->addAction(actFileExit);

  mnuEdit = menu("mnuEdit");
  mnuEdit->addAction(actEditUndo);
  mnuEdit->addSeparator();
  mnuEdit->addActions({actEditCut, actEditCopy, actEditPaste});
  mnuEdit->addSeparator();
  mnuEdit->addActions({actEditDelete, actEditSelectAll});
  mnuEdit->addSeparator();
  mnuEdit->addAction(Link(actEditRememberNames, "miEditRememberNames"));

  mnuSearch = menu("mnuSearch");
  mnuSearch->addAction(actSearchFindName);
  mnuSearch->addAction(Link(actSearchNextName, "miSearchNextName"));
  mnuSearch->addSeparator();
  mnuSearch->addAction(Link(actSearchFindValue, "miSearchFindValue"));
  mnuSearch->addAction(Link(actSearchNextValue, "miSearchNextValue"));
  mnuSearch->addSeparator();
  mnuSearch->addAction(Link(actSearchMatch, "miSearchMatch"));

  mnuTable = menu("mnuTable");
  mnuTable->addAction(Link(actTableAdd, "miTableAdd"));
  mnuTable->addAction(Link(actTableDelete, "miTableDelete"));
  mnuTable->addAction(Link(actTableRename, "miTableRename"));

  mnuEntry = menu("mnuEntry");
  mnuEntry->addAction(Link(actEntryAdd, "miEntryAdd"));
  mnuEntry->addAction(Link(actEntryDelete, "miEntryDelete"));
  mnuEntry->addAction(Link(actEntryRename, "miEntryRename"));

  mnuHelp = menu("mnuHelp");
  mnuHelp->addActions({actHelpAbout, actAboutTranslation});

  tbrStandard->addActions({actFileOpen, actFileSave, actFileClose});
  tbrStandard->addSeparator();
  tbrStandard->addActions({actEditUndo, actEditCut});
  tbrStandard->addAction(Link(actEditCopy, "tbEditCopy"));
  tbrStandard->addAction(Link(actEditPaste, "tbEditPaste"));
  tbrStandard->addSeparator();
  tbrStandard->addAction(actSearchFindName);
  tbrStandard->addAction(Link(actSearchFindValue, "tbSearchFindValue"));
}

void TfrmQuillet::ConnectEvents() {
  auto on = [this](QAction* a, void (TfrmQuillet::*handler)()) {
    widgets::connectGuarded(a, &QAction::triggered, this, handler);
  };
  on(actFileOpen, &TfrmQuillet::actFileOpenExecute);
  on(actFileSave, &TfrmQuillet::actFileSaveExecute);
  on(actFileSaveAs, &TfrmQuillet::actFileSaveAsExecute);
  on(actFileClose, &TfrmQuillet::actFileCloseExecute);
  on(actFileExit, &TfrmQuillet::actFileExitExecute);
  on(actFileAssociate, &TfrmQuillet::actFileAssociateExecute);
  on(actRestoreAssociation, &TfrmQuillet::actRestoreAssociationExecute);
  for (QAction* a : {actLangDefault, actLangEnglish, actLangFrench, actLangRussian}) {
    widgets::connectGuarded(a, &QAction::triggered, this, [this, a] { actLanguageChange(a); });
  }
  on(actSearchFindName, &TfrmQuillet::actSearchFindNameExecute);
  on(actSearchNextName, &TfrmQuillet::actSearchNextNameExecute);
  on(actSearchFindValue, &TfrmQuillet::actSearchFindValueExecute);
  on(actSearchNextValue, &TfrmQuillet::actSearchNextValueExecute);
  on(actSearchMatch, &TfrmQuillet::actSearchMatchExecute);
  on(actTableAdd, &TfrmQuillet::actTableAddExecute);
  on(actTableDelete, &TfrmQuillet::actTableDeleteExecute);
  on(actTableRename, &TfrmQuillet::actTableRenameExecute);
  on(actEntryAdd, &TfrmQuillet::actEntryAddExecute);
  on(actEntryDelete, &TfrmQuillet::actEntryDeleteExecute);
  on(actEntryRename, &TfrmQuillet::actEntryRenameExecute);
  on(actHelpAbout, &TfrmQuillet::actHelpAboutExecute);
  on(actAboutTranslation, &TfrmQuillet::actAboutTranslationExecute);

  connect(actEditUndo, &QAction::triggered, this, [this] {
    if (auto* e = qobject_cast<QPlainTextEdit*>(focusWidget())) e->undo();
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) e->undo();
  });
  connect(actEditCut, &QAction::triggered, this, [this] {
    if (auto* e = qobject_cast<QPlainTextEdit*>(focusWidget())) e->cut();
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) e->cut();
  });
  connect(actEditCopy, &QAction::triggered, this, [this] {
    if (auto* e = qobject_cast<QPlainTextEdit*>(focusWidget())) e->copy();
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) e->copy();
  });
  connect(actEditPaste, &QAction::triggered, this, [this] {
    if (auto* e = qobject_cast<QPlainTextEdit*>(focusWidget())) e->paste();
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) e->paste();
  });
  connect(actEditDelete, &QAction::triggered, this, [this] {
    if (auto* e = qobject_cast<QPlainTextEdit*>(focusWidget())) e->textCursor().removeSelectedText();
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) e->del();
  });
  connect(actEditSelectAll, &QAction::triggered, this, [this] {
    if (auto* e = qobject_cast<QPlainTextEdit*>(focusWidget())) e->selectAll();
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) e->selectAll();
  });
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEditActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateEditActions(); });
  connect(memText, &QPlainTextEdit::selectionChanged, this, [this] { UpdateEditActions(); });
  connect(memText, &QPlainTextEdit::textChanged, this, [this] { UpdateEditActions(); });
  // Save is enabled as soon as the box differs from its entry.
  connect(memText, &TValueBox::edited, this, [this] { UpdateActionStates(); });
  connect(memText, &QPlainTextEdit::undoAvailable, this, [this] { UpdateEditActions(); });
  for (TListView* list : {lstTables, lstEntries}) {
    connect(list, &TListView::editorChanged, this, [this] { UpdateEditActions(); });
  }

  widgets::connectGuarded(lstTables, &QTreeWidget::itemSelectionChanged, this, &TfrmQuillet::lstTablesSelectItem);
  widgets::connectGuarded(lstEntries, &QTreeWidget::itemSelectionChanged, this, &TfrmQuillet::lstEntriesSelectItem);
  for (TListView* list : {lstTables, lstEntries}) {
    widgets::connectGuarded(list->header(), &QHeaderView::sectionClicked, this,
                            [this, list](int column) { ListViewColumnClick(list, column); });
  }
  lstTables->OnCustomDrawItem = [this](TListItem* item, QStyleOptionViewItem& option) {
    lstTablesCustomDrawItem(item, option);
  };
  lstTables->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) {
    widgets::guarded([&] { lstTablesKeyUp(key, shift); });
  };
  lstEntries->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) {
    widgets::guarded([&] { lstEntriesKeyUp(key, shift); });
  };
  lstTables->OnEdited = [this](TListItem* item, QString& text) {
    widgets::guarded([&] { lstTablesEdited(item, text); });
  };
  lstEntries->OnEdited = [this](TListItem* item, QString& text) {
    widgets::guarded([&] { lstEntriesEdited(item, text); });
  };
  widgets::connectGuarded(memText, &TValueBox::exited, this, &TfrmQuillet::memTextExit);
  widgets::connectGuarded(dlgFindName, &TFindDialog::find, this, &TfrmQuillet::dlgFindNameFind);
  widgets::connectGuarded(dlgFindValue, &TFindDialog::find, this, &TfrmQuillet::dlgFindValueFind);
  connect(dlgFindName, &TFindDialog::findTextChanged, this, [this] { UpdateActionStates(); });
  connect(dlgFindValue, &TFindDialog::findTextChanged, this, [this] { UpdateActionStates(); });
}

void TfrmQuillet::FormCreate(const std::optional<QString>& fileArgument) {
  FGXTFile.reset();
  FCloseAnswer = dialogs::Button::No;
  FModified = false;
  // The language actions carry their language index.
  actLangDefault->setProperty("tag", 0);
  actLangEnglish->setProperty("tag", 1);
  actLangFrench->setProperty("tag", 2);
  actLangRussian->setProperty("tag", 3);
  LoadSettings();
  if (fileArgument) {
    dlgOpen->SetFileName(*fileArgument);
    actFileOpenAccept();
  } else {
    lstEntriesSelectItem();
  }
}

void TfrmQuillet::FormShow() { RelayoutNavigation(); }

bool TfrmQuillet::FormCloseQuery() {
  actFileCloseExecute();
  return FCloseAnswer != dialogs::Button::Cancel;
}

void TfrmQuillet::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  SaveSettings();
}

void TfrmQuillet::actFileExitExecute() { close(); }

void TfrmQuillet::RelayoutNavigation() {
  int w = pnlNavig->width();
  pnlNavig->setFixedWidth(w + 1);
  pnlNavig->setFixedWidth(w);
}

void TfrmQuillet::ApplicationEventsHint(const QString& hint) { StatusPanel1->setText(resources::longHint(hint)); }

bool TfrmQuillet::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    ApplicationEventsHint(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void TfrmQuillet::closeEvent(QCloseEvent* e) {
  widgets::closeIfAllowed(e, [this] { return FormCloseQuery(); });
}

void TfrmQuillet::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!e->spontaneous()) widgets::guarded([&] { FormShow(); });
}

void TfrmQuillet::UpdateEditActions() {
  QWidget* w = focusWidget();
  auto* box = qobject_cast<QPlainTextEdit*>(w);
  auto* line = qobject_cast<QLineEdit*>(w);
  if (line && line->window() != this) line = nullptr;  // a line of a find dialog is not ours
  bool hasText = false, hasSelection = false, canUndo = false, readOnly = true;
  if (box && box->isEnabled()) {
    hasText = !box->document()->isEmpty();
    hasSelection = box->textCursor().hasSelection();
    canUndo = box->document()->isUndoAvailable();
    readOnly = box->isReadOnly();
  } else if (line && line->isEnabled()) {
    hasText = !line->text().isEmpty();
    hasSelection = line->hasSelectedText();
    canUndo = line->isUndoAvailable();
    readOnly = line->isReadOnly();
  } else {
    for (QAction* a : {actEditUndo, actEditCut, actEditCopy, actEditPaste, actEditDelete, actEditSelectAll}) {
      a->setEnabled(false);
    }
    return;
  }
  actEditUndo->setEnabled(canUndo && !readOnly);
  actEditCut->setEnabled(hasSelection && !readOnly);
  actEditCopy->setEnabled(hasSelection);
  actEditDelete->setEnabled(hasSelection && !readOnly);
  actEditPaste->setEnabled(!readOnly && !QApplication::clipboard()->text().isEmpty());
  actEditSelectAll->setEnabled(hasText);
}

}  // namespace quillet
