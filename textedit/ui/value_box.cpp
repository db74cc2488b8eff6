#include "textedit/ui/value_box.h"

#include <array>
#include <optional>
#include <utility>

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/codepage/codepage.h"
#include "platform/codepage/codepage_qt.h"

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

// A line separator of the box whose line break differs from the value's own
// form carries its form in this property; the others have none.
constexpr int kBreakProperty = QTextFormat::UserProperty + 1;

std::u16string_view BreakText(LineBreak form) {
  switch (form) {
    case LineBreak::CrLf: return u"\r\n";
    case LineBreak::Cr: return u"\r";
    case LineBreak::Lf: break;
  }
  return u"\n";
}

// The form of the line break at `i`, where `at(i)` is CR or LF, and its
// length in characters.
template <class CharAt>
std::pair<LineBreak, qsizetype> BreakAt(qsizetype size, CharAt at, qsizetype i) {
  if (at(i) == QLatin1Char('\n')) return {LineBreak::Lf, 1};
  if (i + 1 < size && at(i + 1) == QLatin1Char('\n')) return {LineBreak::CrLf, 2};
  return {LineBreak::Cr, 1};
}

// The form most of the text's line breaks have; the first break's form
// when two are as common; LF when there is none.
template <class CharAt>
LineBreak CommonBreak(qsizetype size, CharAt at) {
  std::array<qsizetype, 3> count{};
  std::optional<LineBreak> first;
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = at(i);
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    const auto [form, length] = BreakAt(size, at, i);
    if (!first) first = form;
    ++count[static_cast<std::size_t>(form)];
    i += length - 1;
  }
  if (!first) return LineBreak::Lf;
  LineBreak best = *first;
  for (LineBreak f : {LineBreak::Lf, LineBreak::CrLf, LineBreak::Cr}) {
    if (count[static_cast<std::size_t>(f)] > count[static_cast<std::size_t>(best)]) best = f;
  }
  return best;
}

// Gives the text of `size` characters that `at` gives to `take` in pieces of
// about kPieceLength characters, with its line breaks as line separators and
// paragraph separators cut into it where it runs long. A line break of
// another form than `plain` is given to `takeOther` instead, after the piece
// before it; with no `plain`, every break counts as plain.
template <class CharAt, class Take, class TakeOther>
void BoxForm(qsizetype size, CharAt at, std::optional<LineBreak> plain, Take take, TakeOther takeOther) {
  QString piece(kPieceLength + 1, Qt::Uninitialized);  // room for a cut after the last character
  QChar* const begin = piece.data();
  QChar* to = begin;
  qsizetype paragraph = 0;  // characters since the last cut
  for (qsizetype i = 0; i < size; ++i) {
    QChar c = at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      const auto [form, length] = BreakAt(size, at, i);
      i += length - 1;
      c = QChar::LineSeparator;
      if (plain && form != *plain) {
        if (to != begin) take(QStringView(begin, to));
        to = begin;
        takeOther(form);
        ++paragraph;
        continue;
      }
    } else if (c == QChar::ParagraphSeparator) {
      c = QChar::LineSeparator;
    }
    *to++ = c;
    ++paragraph;
    // A cut never parts the two halves of a surrogate pair.
    const bool last = i + 1 == size;
    if (!last && !c.isHighSurrogate() &&
        (paragraph >= kParagraphLength || (paragraph >= kParagraphLength - kCutSearch && c == QLatin1Char(' ')))) {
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

// Text typed or pasted into the box: its line breaks become the box's line
// separators, which stand for the value's own form.
QString BoxForm(QStringView text) {
  QString out;
  out.reserve(text.size() + text.size() / (kParagraphLength - kCutSearch) + 1);
  BoxForm(
      text.size(), [text](qsizetype i) { return text[i]; }, std::nullopt, [&out](QStringView piece) { out += piece; },
      [](LineBreak) {});
  return out;
}

// The character format for text the user enters at the cursor: that of the
// cursor, but no line break form of its own, so that a line break entered
// takes the value's form.
QTextCharFormat EnteredFormat(const QTextCursor& cursor) {
  QTextCharFormat format = cursor.charFormat();
  format.clearProperty(kBreakProperty);
  return format;
}

// Replaces the text of `box` with the box form of the characters that `at`
// gives, as setPlainText does: no undo back to the text before, the cursor at
// the start. The pieces go straight into the document, so a long value is
// not also held whole in a string of its own on the way. Returns the form of
// line break the value mostly has.
template <class CharAt>
LineBreak ShowBoxForm(QPlainTextEdit& box, qsizetype size, CharAt at) {
  const LineBreak plain = CommonBreak(size, at);
  box.setPlainText(QString());
  QTextDocument& doc = *box.document();
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  QTextCursor cursor(&doc);
  const QTextCharFormat plainFormat = EnteredFormat(cursor);
  cursor.beginEditBlock();  // the document reports one change, not one a piece
  BoxForm(
      size, at, plain, [&](QStringView piece) { cursor.insertText(piece.toString(), plainFormat); },
      [&](LineBreak form) {
        QTextCharFormat marked = plainFormat;
        marked.setProperty(kBreakProperty, static_cast<int>(form));
        cursor.insertText(QString(QChar::LineSeparator), marked);
      });
  cursor.endEditBlock();
  doc.setUndoRedoEnabled(undo);
  box.moveCursor(QTextCursor::Start);
  return plain;
}

// Gives the document's text as a value to `take`, in runs: the paragraph
// cuts dropped, each line separator as the line break it stands for (its own
// form, or `plain`).
template <class Take>
void ValueForm(const QTextDocument& doc, LineBreak plain, Take take) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QString text = fragment.text();
      const QVariant own = fragment.charFormat().property(kBreakProperty);
      const LineBreak form = own.isValid() ? static_cast<LineBreak>(own.toInt()) : plain;
      qsizetype run = 0;
      for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QChar::LineSeparator && c != QChar::ParagraphSeparator) continue;
        if (i > run) take(codepage::utf16Of(QStringView(text).sliced(run, i - run)));
        if (c == QChar::LineSeparator) take(BreakText(form));
        run = i + 1;
      }
      if (text.size() > run) take(codepage::utf16Of(QStringView(text).sliced(run)));
    }
  }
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
  FPlainBreak = ShowBoxForm(*this, value.size(), [&value](qsizetype i) { return value[i]; });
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
  FPlainBreak =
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

QString TValueBox::Value() const {
  QString out;
  out.reserve(document()->characterCount());
  ValueForm(*document(), FPlainBreak, [&out](std::u16string_view run) {
    out.append(QStringView(run.data(), static_cast<qsizetype>(run.size())));
  });
  return out;
}

std::string TValueBox::CodePageValue(codepage::Unheld* unheld) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(document()->characterCount()));
  ValueForm(*document(), FPlainBreak, [&](std::u16string_view run) { codepage::appendFromUtf16(out, run, '?', unheld); });
  return out;
}

bool TValueBox::LengthChanged() const { return document()->characterCount() != FShownCharacters; }

void TValueBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (e->modifiers() & Qt::ControlModifier) {
      QTextCursor cursor = textCursor();
      cursor.insertText(QString(QChar::LineSeparator), EnteredFormat(cursor));
      setTextCursor(cursor);
      ensureCursorVisible();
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
  QTextCursor cursor = textCursor();
  cursor.insertText(BoxForm(source->text()), EnteredFormat(cursor));
  setTextCursor(cursor);
  ensureCursorVisible();
}

QMimeData* TValueBox::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  QString text = textCursor().selectedText();
  // Copied text has "\n" for line breaks and nothing for the paragraph cuts.
  qsizetype to = 0;
  for (qsizetype from = 0; from < text.size(); ++from) {
    const QChar c = text[from];
    if (c == QChar::ParagraphSeparator) continue;
    text[to++] = c == QChar::LineSeparator ? QChar(QLatin1Char('\n')) : c;
  }
  text.truncate(to);
  data->setText(text);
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
