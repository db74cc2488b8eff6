#include "textedit/ui/value_box.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace quillet {

TValueBox::TValueBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

void TValueBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (e->modifiers() & Qt::ControlModifier) {
      insertPlainText("\n");
      e->accept();
    } else {
      e->ignore();
    }
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TValueBox::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) emit exited();
}

QString TypedText(const QPlainTextEdit& box) {
  QString text = box.document()->toRawText();
  for (QChar& c : text) {
    switch (c.unicode()) {
      case QChar::ParagraphSeparator:  // between blocks
      case QChar::LineSeparator:
        c = QLatin1Char('\n');
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace quillet
