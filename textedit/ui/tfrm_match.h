#pragma once
// The String List Match dialog: a text box of candidate names, one per line,
// filled by typing, pasting or opening a text file, and accepted or cancelled
// from its tool bar.

#include <QDialog>
#include <QStringList>

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace widgets {
class TFileDialogComponent;
}  // namespace widgets

namespace quillet {

class TfrmMatch : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMatch(QWidget* parent = nullptr);
  ~TfrmMatch() override;

  // The lines of the text box: a break after the last line adds no empty line.
  QStringList Lines() const;
  void SetLines(const QStringList& lines);

 private:
  void actFileOpenExecute();
  void actFileOpenAccept();
  void actEditClearClick();
  void actActionAcceptClick();
  void actActionCancelClick();

  QPlainTextEdit* memStrings;
  QToolBar* tbrOperations;
  QAction* actFileOpen;
  QAction* actEditCopy;
  QAction* actEditPaste;
  QAction* actEditClear;
  QAction* actActionAccept;
  QAction* actActionCancel;
  widgets::TFileDialogComponent* dlgOpen;  // actFileOpen/Dialog

  void UpdateEditActions();
};

// The dialog while it exists.
extern TfrmMatch* frmMatch;

}  // namespace quillet
