#include "texeditor/ui/controls/zyn_edit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include "texeditor/ui/controls/align.h"

namespace controls {
namespace {

constexpr char16_t Backspace = 0x08;
constexpr char16_t Delete = 0x7F;

// The characters a key types, as a Windows edit receives them: Backspace,
// Enter and Escape type their control characters, Ctrl with a letter types
// the letter's control character (Ctrl+V is 0x16), and keys that type nothing
// (arrows, Delete, function keys) give an empty text.
QString typedCharacters(const QKeyEvent& e) {
  bool ctrl = e.modifiers() & Qt::ControlModifier;
  bool alt = e.modifiers() & Qt::AltModifier;
  switch (e.key()) {
    case Qt::Key_Backspace: return QString(QChar(ctrl ? Delete : Backspace));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QString(QChar(u'\r'));
    case Qt::Key_Escape: return QString(QChar(0x1B));
    default: break;
  }
  if (ctrl && !alt && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) {
    return QString(QChar(char16_t(e.key() - Qt::Key_A + 1)));
  }
  QString text = e.text();
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == Delete) return {};
  }
  return text;
}

bool isNumberCharacter(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'-' || c == QChar(Backspace);
}

Qt::Alignment horizontalAlignment(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// The application's style with a caret of no width: the edit that draws a
// picture as its caret hides the standard one with it.
class NoCaretStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

TZyn_edit::TZyn_edit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::cursorPositionChanged, this, &TZyn_edit::restartCaretBlink);
}

void TZyn_edit::setAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  QLineEdit::setAlignment(horizontalAlignment(value) | Qt::AlignVCenter);
}

void TZyn_edit::setFlat(bool value) {
  if (value == FFlat) return;
  FFlat = value;
  setFrame(!value);
  layoutText();
  update();
}

void TZyn_edit::setInput_caret(const QImage& value) {
  FInput_caret = value;
  ShowInputCaret();
}

TAlign TZyn_edit::Align() const { return alignOf(this); }

void TZyn_edit::setAlign(TAlign value) { controls::setAlign(this, value); }

QRect TZyn_edit::lineEditContents() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QRect TZyn_edit::clientRect() const { return FFlat ? rect().adjusted(1, 1, -1, -1) : lineEditContents(); }

void TZyn_edit::layoutText() {
  int edge = FFlat ? 1 : 0;
  setTextMargins(edge, edge, edge, edge);
}

void TZyn_edit::KeyPress(QChar& Key) {
  if (OnKeypress) OnKeypress(Key);
  if (FNumbersonly && !isNumberCharacter(Key)) Key = QChar();
}

void TZyn_edit::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnKeydown) {
    OnKeydown(key, event->modifiers());
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QString typed = typedCharacters(*event);
  if (typed.isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QString kept;
  for (QChar c : typed) {
    KeyPress(c);
    if (!c.isNull()) kept += c;
  }
  if (kept == typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Characters were discarded or replaced: the edit types what is left of
  // them, and a key that types nothing any more goes to the parent.
  QString printable;
  for (QChar c : kept) {
    if (c.unicode() >= 0x20 && c.unicode() != Delete) printable += c;
  }
  if (printable.isEmpty()) {
    event->ignore();
    return;
  }
  QKeyEvent replaced(event->type(), Qt::Key_unknown, event->modifiers() & ~(Qt::ControlModifier | Qt::MetaModifier),
                     printable, event->isAutoRepeat());
  QLineEdit::keyPressEvent(&replaced);
  event->setAccepted(replaced.isAccepted());
}

void TZyn_edit::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats its presses only; its release counts once, at the end.
  if (!event->isAutoRepeat()) {
    if (FNumbersonly && text().isEmpty()) {
      setText(QStringLiteral("0"));
      selectAll();
    }
    int key = event->key();
    if (OnKeyUp) OnKeyUp(key, event->modifiers());
  }
  QLineEdit::keyReleaseEvent(event);
}

void TZyn_edit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  QPoint at = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TZyn_edit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  QPoint at = event->position().toPoint();
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void TZyn_edit::ShowInputCaret() {
  if (FInput_caret.isNull() && FNoCaretStyle) {
    setStyle(nullptr);
    delete FNoCaretStyle;
  } else if (!FInput_caret.isNull() && !FNoCaretStyle) {
    FNoCaretStyle = new NoCaretStyle;
    FNoCaretStyle->setParent(this);
    setStyle(FNoCaretStyle);
  }
  restartCaretBlink();
}

// The picture caret is shown at once after every move and then blinks at the
// desktop's cursor flash rate, like the standard caret.
void TZyn_edit::restartCaretBlink() {
  if (FInput_caret.isNull() && !FCaretShown && !FCaretBlink.isActive()) return;
  FCaretBlink.stop();
  FCaretShown = hasFocus() && !FInput_caret.isNull();
  int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (FCaretShown && flash > 0) FCaretBlink.start(flash / 2, this);
  update();
}

void TZyn_edit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == FCaretBlink.timerId()) {
    FCaretShown = !FCaretShown;
    update();
    return;
  }
  QLineEdit::timerEvent(event);
}

void TZyn_edit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  ShowInputCaret();
}

void TZyn_edit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  FCaretBlink.stop();
  FCaretShown = false;
  update();
}

void TZyn_edit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!FFlat && !FCaretShown) return;
  QPainter p(this);
  if (FFlat) {
    p.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (FCaretShown && !FInput_caret.isNull()) {
    QRect cursor = cursorRect();
    p.drawImage(QPoint(cursor.center().x(), cursor.top()), FInput_caret);
  }
}

}  // namespace controls
