#pragma once
// A modeless find dialog: the text to find, the direction (Up or Down) and
// the Match case and Whole word options, each of which may be hidden or
// disabled. Its text and options persist between showings; every press of
// Find Next emits find().

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillet {

class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  enum Option {
    Down = 0x1,
    MatchCase = 0x2,
    WholeWord = 0x4,
    HideMatchCase = 0x8,
    DisableMatchCase = 0x10,
    HideWholeWord = 0x20,
    DisableWholeWord = 0x40,
  };

  explicit TFindDialog(QWidget* parent = nullptr);

  QString FindText() const;
  void SetFindText(const QString& text);
  int Options() const;
  void SetOptions(int options);
  bool IsDown() const { return Options() & Down; }
  bool IsMatchCase() const { return Options() & MatchCase; }
  bool IsWholeWord() const { return Options() & WholeWord; }

  // Shows the dialog, or brings it to the front when it is already open.
  void Execute();

 signals:
  void find();
  // The find text changed (the window enables its Find Next command from it).
  void findTextChanged();

 private:
  QLineEdit* edtFindText;
  QPushButton* btnFindNext;
  QLabel* lblFindWhat;
  QGroupBox* grpDirection;
  QRadioButton* rbUp;
  QRadioButton* rbDown;
  QCheckBox* chkWholeWord;
  QCheckBox* chkMatchCase;
  QPushButton* btnCancel;
};

}  // namespace quillet
