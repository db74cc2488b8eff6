#include "textedit/ui/tfrm_match.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/codepage/codepage_qt.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/form_reader.h"
#include "platform/stream/file_io.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/text_lines.h"
#include "textedit/ui/value_box.h"

namespace quillet {

TfrmMatch* frmMatch = nullptr;

TfrmMatch::TfrmMatch(QWidget* parent) : QDialog(parent) {
  setObjectName("TfrmMatch");
  InstallProgramResources();
  frmMatch = this;

  auto action = [this](const char* name) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    addAction(a);
    return a;
  };
  actFileOpen = action("actFileOpen");
  dlgOpen = new widgets::TFileDialogComponent(actFileOpen);
  dlgOpen->Request.fileMustExist = true;
  dlgOpen->Request.hideReadOnly = true;
  actEditCopy = action("actEditCopy");
  actEditPaste = action("actEditPaste");
  actEditClear = action("actEditClear");
  actActionAccept = action("actActionAccept");
  actActionCancel = action("actActionCancel");

  tbrOperations = new QToolBar(this);
  tbrOperations->setObjectName("tbrOperations");
  tbrOperations->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbrOperations->setMovable(false);
  auto button = [this](QAction* a, const char* name) {
    tbrOperations->addAction(a);
    tbrOperations->widgetForAction(a)->setObjectName(name);
  };
  button(actFileOpen, "btnOpen");
  tbrOperations->addSeparator();
  button(actEditCopy, "btnCopy");
  button(actEditPaste, "btnPaste");
  button(actEditClear, "btnClear");
  tbrOperations->addSeparator();
  button(actActionAccept, "btnAccept");
  button(actActionCancel, "btnCancel");

  memStrings = new QPlainTextEdit(this);
  memStrings->setObjectName("memStrings");
  memStrings->setLineWrapMode(QPlainTextEdit::NoWrap);
  memStrings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbrOperations);
  layout->addWidget(memStrings, 1);

  resources::readFormResource("TfrmMatch", resources::current().get(), this);

  widgets::connectGuarded(actFileOpen, &QAction::triggered, this, &TfrmMatch::actFileOpenExecute);
  connect(actEditCopy, &QAction::triggered, memStrings, &QPlainTextEdit::copy);
  connect(actEditPaste, &QAction::triggered, memStrings, &QPlainTextEdit::paste);
  widgets::connectGuarded(actEditClear, &QAction::triggered, this, &TfrmMatch::actEditClearClick);
  widgets::connectGuarded(actActionAccept, &QAction::triggered, this, &TfrmMatch::actActionAcceptClick);
  widgets::connectGuarded(actActionCancel, &QAction::triggered, this, &TfrmMatch::actActionCancelClick);
  // Copy and paste follow the text box, as the platform's edit actions do.
  connect(memStrings, &QPlainTextEdit::copyAvailable, this, [this] { UpdateEditActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateEditActions(); });
  UpdateEditActions();
  memStrings->setFocus();
}

TfrmMatch::~TfrmMatch() {
  if (frmMatch == this) frmMatch = nullptr;
}

QStringList TfrmMatch::Lines() const {
  QStringList lines = TypedText(*memStrings).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

void TfrmMatch::SetLines(const QStringList& lines) { memStrings->setPlainText(lines.join(QLatin1Char('\n'))); }

void TfrmMatch::actFileOpenExecute() {
  auto files = dialogs::current().openFiles(dlgOpen->Request);
  if (!files || files->empty()) return;
  dlgOpen->SetFileName(QString::fromStdString(files->front()));
  actFileOpenAccept();
}

void TfrmMatch::actFileOpenAccept() {
  std::vector<std::uint8_t> bytes = stream::readFile(QFile::encodeName(dlgOpen->FileName()).toStdString());
  QStringList lines;
  for (const std::string& line :
       SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    lines.push_back(codepage::toQString(line));
  SetLines(lines);
}

void TfrmMatch::actEditClearClick() { memStrings->clear(); }

void TfrmMatch::actActionAcceptClick() { accept(); }

void TfrmMatch::actActionCancelClick() { reject(); }

void TfrmMatch::UpdateEditActions() {
  actEditCopy->setEnabled(memStrings->textCursor().hasSelection());
  actEditPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

}  // namespace quillet
