#pragma once
// The value box: a multi-line text box in which Enter does not insert a line
// break (Ctrl+Enter does), whose selection stays visible without the focus,
// and which reports when the focus moves to another control of the window.
//
// A value is shown with its line breaks as line separators inside the box's
// paragraphs, so that a long value can be cut into paragraphs of a few
// thousand characters that are no part of the value: the box then lays out
// only the paragraphs in view, and a value of many megabytes shows and edits
// at once instead of being laid out whole.

#include <QPlainTextEdit>
#include <string_view>

namespace quillet {

class TValueBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TValueBox(QWidget* parent = nullptr);

  // Shows `value` ("\n", "\r" and "\r\n" as line breaks) as not edited.
  void SetValue(const QString& value);
  // The same for a value in the code page's bytes.
  void SetValue(std::string_view codePageBytes);
  // The text as it stands, line breaks as "\n", no-break spaces kept.
  QString Value() const;
  // The text as it stands has been stored as the entry's value: it counts as
  // shown, no longer as an edit.
  void MarkStored();
  // The text is no longer as long as what SetValue showed, so it differs
  // from it; a constant-time test, as typing changes the length.
  bool LengthChanged() const;

 signals:
  // The focus went to another control. Opening a menu or another window
  // (a dialog, another program) does not count: the box keeps its focus there.
  void exited();
  // The text changed other than by SetValue: the user typed, pasted, cut or
  // undid something.
  void edited();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Pasted and dropped text follows the box's form of line breaks; copied
  // text has "\n" for them and nothing for the box's own paragraph cuts.
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  int FShownCharacters = 0;
  bool FShowing = false;  // inside SetValue
};

// The text of a plain-text box as it stands, line breaks as "\n". Unlike
// QPlainTextEdit::toPlainText() it keeps no-break spaces (U+00A0) instead of
// turning them into plain spaces, so every byte of the code page comes back.
QString TypedText(const QPlainTextEdit& box);

}  // namespace quillet
