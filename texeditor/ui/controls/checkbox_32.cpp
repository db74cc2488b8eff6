/*
 * Extends QCheckBox with three switches, each of which calls styleChanged to refresh the size
 * policy, geometry and painting. textFlags and textSize measure the text as painting draws it, and
 * the size hints, heightForWidth and hitButton build on them and on the style's metrics, so the
 * layout and the click area follow the wrapped or centred text. A box that is neither wrapped,
 * push-like nor flat leaves painting and hit testing to QCheckBox; otherwise paintEvent draws the
 * push-like face, or the indicator and its text, itself.
 */
#include "texeditor/ui/controls/checkbox_32.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

#include "texeditor/ui/controls/align.h"

namespace controls {

// Called so that the size policy's height-for-width matches the default of wrapping on.
Tcheckbox_32::Tcheckbox_32(QWidget* parent) : QCheckBox(parent) { styleChanged(); }

Tcheckbox_32::Tcheckbox_32(const QString& text, QWidget* parent) : QCheckBox(text, parent) { styleChanged(); }

void Tcheckbox_32::setWordwrap(bool value) {
  Fwordwrap = value;
  styleChanged();
}

void Tcheckbox_32::setButton(bool value) {
  Fbutton = value;
  styleChanged();
}

void Tcheckbox_32::setFlat(bool value) {
  FFlat = value;
  styleChanged();
}

TAlign Tcheckbox_32::Align() const { return alignOf(this); }

void Tcheckbox_32::setAlign(TAlign value) { controls::setAlign(this, value); }

// A layout asks heightForWidth only when the policy says so; updateGeometry makes it query the new
// hints.
void Tcheckbox_32::styleChanged() {
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(Fwordwrap);
  setSizePolicy(policy);
  updateGeometry();
  update();
}

int Tcheckbox_32::textFlags() const {
  int flags = Qt::TextShowMnemonic | (Fwordwrap ? Qt::TextWordWrap : Qt::TextSingleLine);
  QStyleOptionButton option;
  initStyleOption(&option);
  // When the style does not underline shortcuts, the ampersand is still taken as a mnemonic but
  // not drawn.
  if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
  Qt::Alignment align = Fbutton ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
  // In right-to-left layouts the left alignment of the check box text turns into a right one.
  return flags | QStyle::visualAlignment(layoutDirection(), align);
}

QSize Tcheckbox_32::textSize(int width) const {
  int flags = textFlags();
  // Unbounded means one unwrapped line, whatever wrapping says.
  if (width < 0) flags = (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine;
  // With a bounds width of 1 a wrapped text breaks at every word, so the result is as wide as its
  // widest word.
  QRect bounds(0, 0, std::max(width, 1), 0);
  return fontMetrics().boundingRect(bounds, flags, text()).size();
}

int Tcheckbox_32::indicatorSpace() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QSize Tcheckbox_32::sizeHint() const {
  if (!Fbutton) return QCheckBox::sizeHint();
  QStyleOptionButton option;
  initStyleOption(&option);
  // As a push button, the hint is the style's button around the text on one line.
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize(-1), this);
}

QSize Tcheckbox_32::minimumSizeHint() const {
  if (!Fwordwrap) return Fbutton ? sizeHint() : QCheckBox::minimumSizeHint();
  // Wrapped, the text needs no more width than its widest word.
  QSize widestWord = textSize(1);
  QStyleOptionButton option;
  initStyleOption(&option);
  int width = Fbutton ? style()->sizeFromContents(QStyle::CT_PushButton, &option, widestWord, this).width()
                      : indicatorSpace() + widestWord.width();
  // The height is the one that the widest word's width needs, with every word on its own line.
  return QSize(width, heightForWidth(width));
}

bool Tcheckbox_32::hasHeightForWidth() const { return Fwordwrap; }

int Tcheckbox_32::heightForWidth(int width) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  if (Fbutton) {
    // The style's size for empty contents is its frame and margins: at width 100 with padding 20
    // the text is laid out in 80 pixels.
    int padding = style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), this).width();
    QSize text = textSize(std::max(1, width - padding));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this).height();
  }
  // The text gets what the indicator and its spacing leave of the width.
  QSize text = textSize(std::max(1, width - indicatorSpace()));
  return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this).height();
}

bool Tcheckbox_32::hitButton(const QPoint& pos) const {
  // A push-like box takes clicks anywhere in it.
  if (Fbutton) return rect().contains(pos);
  if (!Fwordwrap && !FFlat) return QCheckBox::hitButton(pos);
  QStyleOptionButton option;
  initStyleOption(&option);
  QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  QRect text = style()->itemTextRect(fontMetrics(), contents, textFlags(), isEnabled(), this->text());
  // The click area is the indicator plus the text as this class lays it out, not as QCheckBox
  // would.
  return box.united(text).contains(pos);
}

void Tcheckbox_32::paintEvent(QPaintEvent* event) {
  if (!Fwordwrap && !Fbutton && !FFlat) {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (Fbutton) {
    paintPushLike(p, option);
  } else {
    paintCheck(p, option);
  }
}

void Tcheckbox_32::paintCheck(QStylePainter& p, const QStyleOptionButton& option) {
  QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  if (FFlat) {
    paintFlatIndicator(p, box, option);
  } else {
    QStyleOptionButton indicator = option;
    indicator.rect = box;
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
  }
  QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  int flags = textFlags();
  p.drawItemText(contents, flags, option.palette, isEnabled(), text(), QPalette::WindowText);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies only the common QStyleOption part: state, palette, rectangle, direction and font
    // metrics.
    focus.QStyleOption::operator=(option);
    // The focus frame surrounds the drawn text, grown by 2 pixels sideways and 1 up and down, and
    // cut to the widget.
    focus.rect = style()->itemTextRect(fontMetrics(), contents, flags, isEnabled(), text()).adjusted(-2, -1, 2, 1) &
                 rect();
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

void Tcheckbox_32::paintPushLike(QStylePainter& p, const QStyleOptionButton& option) {
  QStyleOptionButton face = option;
  face.features = FFlat ? QStyleOptionButton::Flat : QStyleOptionButton::None;
  // Checked counts as pressed, so the button stays sunk while checked.
  bool pressed = option.state & (QStyle::State_On | QStyle::State_Sunken);
  if (pressed) face.state |= QStyle::State_Sunken;
  // A flat face gets no raised state, so it shows no edge until it is pressed.
  if (!FFlat && !pressed) face.state |= QStyle::State_Raised;
  p.drawControl(QStyle::CE_PushButtonBevel, face);
  QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &face, this);
  if (pressed) {
    // Pressed contents shift by the style's button shift, as a real push button's do.
    contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &face, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &face, this));
  }
  p.drawItemText(contents, textFlags(), face.palette, isEnabled(), text(), QPalette::ButtonText);
  if (face.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(face);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &face, this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

// A plain square with a one-pixel edge; a tick when checked, a filled inner
// square when partly checked.
void Tcheckbox_32::paintFlatIndicator(QPainter& p, const QRect& box, const QStyleOptionButton& option) const {
  bool enabled = option.state & QStyle::State_Enabled;
  bool pressed = option.state & QStyle::State_Sunken;
  p.save();
  // The box is filled with the base colour only when enabled and not being pressed; otherwise with
  // the window colour.
  p.fillRect(box, option.palette.brush(enabled && !pressed ? QPalette::Base : QPalette::Window));
  p.setPen(option.palette.color(QPalette::Dark));
  // drawRect with a one-pixel pen covers one pixel more than its rectangle, so it is shrunk by one
  // to stay inside the box.
  p.drawRect(box.adjusted(0, 0, -1, -1));
  QColor mark = option.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
  if (option.state & QStyle::State_On) {
    p.setRenderHint(QPainter::Antialiasing);
    // The tick's pen grows with the box, at least 1.5: a 13-pixel box gives 13/7, about 1.86.
    p.setPen(QPen(mark, std::max(1.5, box.width() / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick fits a rectangle inset by a quarter of the width and 30 percent of the height: for
    // 13 by 13, 6.5 wide and 5.2 high.
    QRectF r = QRectF(box).adjusted(box.width() * 0.25, box.height() * 0.3, -box.width() * 0.25, -box.height() * 0.3);
    QPainterPath tick;
    tick.moveTo(r.left(), r.top() + r.height() * 0.55);
    tick.lineTo(r.left() + r.width() * 0.38, r.bottom());
    tick.lineTo(r.right(), r.top());
    p.drawPath(tick);
  } else if (option.state & QStyle::State_NoChange) {
    // A partly checked box shows its inner square, 3 pixels in from each side, filled with the
    // mark colour.
    p.fillRect(box.adjusted(3, 3, -3, -3), mark);
  }
  p.restore();
}

}  // namespace controls
