#include "textedit/ui/value_box.h"

#include <array>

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
// A long value goes into the box in pieces of about this many characters.
constexpr qsizetype kPieceLength = 1 << 16;

// Gives the text of `size` characters that `at` gives, with its line breaks
// as line separators and paragraph separators cut into it where it runs long,
// to `take` in pieces of about kPieceLength characters.
template <class CharAt, class Take>
void BoxForm(qsizetype size, CharAt at, Take take) {
  QString piece(kPieceLength + 1, Qt::Uninitialized);  // room for a cut after the last character
  QChar* const begin = piece.data();
  QChar* to = begin;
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
    if (to - begin >= kPieceLength) {
      take(QStringView(begin, to));
      to = begin;
    }
  }
  if (to != begin) take(QStringView(begin, to));
}

QString BoxForm(QStringView text) {
  QString out;
  out.reserve(text.size() + text.size() / (kParagraphLength - kCutSearch) + 1);
  BoxForm(text.size(), [text](qsizetype i) { return text[i]; }, [&out](QStringView piece) { out += piece; });
  return out;
}

// Replaces the text of `box` with the box form of the characters that `at`
// gives, as setPlainText does: no undo back to the text before, the cursor at
// the start. The pieces go straight into the document, so a long value is
// not also held whole in a string of its own on the way.
template <class CharAt>
void ShowBoxForm(QPlainTextEdit& box, qsizetype size, CharAt at) {
  box.setPlainText(QString());
  QTextDocument& doc = *box.document();
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();  // the document reports one change, not one a piece
  BoxForm(size, at, [&cursor](QStringView piece) { cursor.insertText(piece.toString()); });
  cursor.endEditBlock();
  doc.setUndoRedoEnabled(undo);
  box.moveCursor(QTextCursor::Start);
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

void TValueBox::SetValue(const QString& value) {
  FShowing = true;
  ShowBoxForm(*this, value.size(), [&value](qsizetype i) { return value[i]; });
  FShowing = false;
  MarkStored();
}

void TValueBox::SetValue(std::string_view codePageBytes) {
  // The characters of the code page's 256 bytes, looked up once rather than
  // per byte: a value may be many megabytes. Every one is in the Basic
  // Multilingual Plane.
  std::array<QChar, 256> chars;
  for (std::size_t b = 0; b < chars.size(); ++b) {
    chars[b] = QChar(static_cast<char16_t>(codepage::toUnicode(static_cast<std::uint8_t>(b))));
  }
  FShowing = true;
  ShowBoxForm(*this, static_cast<qsizetype>(codePageBytes.size()), [codePageBytes, &chars](qsizetype i) {
    return chars[static_cast<std::uint8_t>(codePageBytes[static_cast<std::size_t>(i)])];
  });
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
