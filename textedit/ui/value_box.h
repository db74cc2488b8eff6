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
//
// Each line break comes back in the form the value stored it (LF, CR LF or
// CR), also in a value that mixes them; a line break the user enters, typed
// or pasted, takes the form most of the value's breaks have (LF in a value
// without any).

#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace codepage {
class Unheld;
}

namespace quillet {

// The forms of a line break inside a value.
enum class LineBreak : int { Lf = 0, CrLf = 1, Cr = 2 };

class TValueBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TValueBox(QWidget* parent = nullptr);

  // Shows `value` ("\n", "\r" and "\r\n" as line breaks) as not edited.
  void SetValue(const QString& value);
  // The same for a value in the code page's bytes.
  void SetValue(std::string_view codePageBytes);
  // The text as it stands, as the value it is to be stored: each line break
  // in its form, no-break spaces kept.
  QString Value() const;
  // Value() in the code page's bytes, converted from the box's own text in
  // one pass; characters the code page cannot hold become '?' and are
  // gathered in `unheld` when given.
  std::string CodePageValue(codepage::Unheld* unheld = nullptr) const;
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
  // The form of the line breaks that carry none of their own.
  LineBreak FPlainBreak = LineBreak::Lf;
  bool FShowing = false;  // inside SetValue
};

// The text of a plain-text box as it stands, line breaks as "\n". Unlike
// QPlainTextEdit::toPlainText() it keeps no-break spaces (U+00A0) instead of
// turning them into plain spaces, so every byte of the code page comes back.
QString TypedText(const QPlainTextEdit& box);

}  // namespace quillet
