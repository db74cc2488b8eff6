#include "textedit/ui/value_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/codepage/codepage.h"

namespace quillet {
namespace {

// Paragraphs of the box are cut after about this many characters (at a blank
// near the end where there is one): few enough to lay out at once, many
// enough that a long value needs few of them.
constexpr qsizetype kParagraphLength = 2000;
// A cut looks for a blank this far back from the paragraph's end.
constexpr qsizetype kCutSearch = 200;

// The text of `size` characters that `at` gives, with its line breaks as line
// separators and paragraph separators cut into it where it runs long.
template <class CharAt>
QString BoxForm(qsizetype size, CharAt at) {
  QString out(size + size / (kParagraphLength - kCutSearch) + 1, Qt::Uninitialized);
  QChar* to = out.data();
  qsizetype paragraph = 0;  // characters since the last cut
  for (qsizetype i = 0; i < size; ++i) {
    QChar c = at(i);
    if (c == QLatin1Char('\r') && i + 1 < size && at(i + 1) == QLatin1Char('\n')) ++i;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) c = QChar::LineSeparator;
    *to++ = c;
    ++paragraph;
    const bool last = i + 1 == size;
    if (!last && (paragraph >= kParagraphLength ||
                  (paragraph >= kParagraphLength - kCutSearch && c == QLatin1Char(' ')))) {
      *to++ = QChar::ParagraphSeparator;
      paragraph = 0;
    }
  }
  out.truncate(to - out.constData());
  return out;
}

QString BoxForm(QStringView text) {
  return BoxForm(text.size(), [text](qsizetype i) { return text[i]; });
}

// The box's text as a value: the paragraph cuts dropped, line separators as
// "\n".
QString ValueForm(QString text) {
  qsizetype to = 0;
  for (qsizetype from = 0; from < text.size(); ++from) {
    QChar c = text[from];
    if (c == QChar::ParagraphSeparator) continue;
    text[to++] = c == QChar::LineSeparator ? QChar(QLatin1Char('\n')) : c;
  }
  text.truncate(to);
  return text;
}

}  // namespace

TValueBox::TValueBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!FShowing) emit edited();
  });
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

void TValueBox::SetValue(const QString& value) { ShowBoxForm(BoxForm(value)); }

void TValueBox::SetValue(std::string_view codePageBytes) {
  // Converted and cut in one pass: a value may be many megabytes.
  ShowBoxForm(BoxForm(static_cast<qsizetype>(codePageBytes.size()), [codePageBytes](qsizetype i) {
    // Every character of the code page is in the Basic Multilingual Plane.
    return QChar(static_cast<char16_t>(codepage::toUnicode(static_cast<std::uint8_t>(codePageBytes[static_cast<std::size_t>(i)]))));
  }));
}

void TValueBox::ShowBoxForm(const QString& text) {
  FShowing = true;
  setPlainText(text);
  FShowing = false;
  MarkStored();
}

void TValueBox::MarkStored() {
  document()->setModified(false);
  FShownCharacters = document()->characterCount();
}

QString TValueBox::Value() const { return ValueForm(document()->toRawText()); }

bool TValueBox::LengthChanged() const { return document()->characterCount() != FShownCharacters; }

void TValueBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (e->modifiers() & Qt::ControlModifier) {
      insertPlainText(QString(QChar::LineSeparator));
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

void TValueBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  textCursor().insertText(BoxForm(source->text()));
  ensureCursorVisible();
}

QMimeData* TValueBox::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(ValueForm(textCursor().selectedText()));
  return data;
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
