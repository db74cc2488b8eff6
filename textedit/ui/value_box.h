#pragma once
// The value box: a multi-line text box in which Enter does not insert a line
// break (Ctrl+Enter does), whose selection stays visible without the focus,
// and which reports when the focus moves to another control of the window.

#include <QPlainTextEdit>

namespace quillet {

class TValueBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TValueBox(QWidget* parent = nullptr);

 signals:
  // The focus went to another control. Opening a menu or another window
  // (a dialog, another program) does not count: the box keeps its focus there.
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// The text of a plain-text box as it stands, line breaks as "\n". Unlike
// QPlainTextEdit::toPlainText() it keeps no-break spaces (U+00A0) instead of
// turning them into plain spaces, so every byte of the code page comes back.
QString TypedText(const QPlainTextEdit& box);

}  // namespace quillet
