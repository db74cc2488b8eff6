#pragma once
// A check box whose text wraps onto further lines when it is wider than the
// box (on unless switched off), that can look like a push button that stays
// pressed while checked, and that can be drawn flat: a plain one-pixel square
// as its check mark's box, or, as a push button, no edge until it is pressed.

#include <QCheckBox>

#include "texeditor/ui/controls/control_types.h"

class QStyleOptionButton;
class QStylePainter;

namespace controls {

class Tcheckbox_32 : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(bool wordwrap READ wordwrap WRITE setWordwrap)
  Q_PROPERTY(bool button READ button WRITE setButton)
  Q_PROPERTY(bool Flat READ Flat WRITE setFlat)
  Q_PROPERTY(controls::TAlign Align READ Align WRITE setAlign)

 public:
  explicit Tcheckbox_32(QWidget* parent = nullptr);
  explicit Tcheckbox_32(const QString& text, QWidget* parent = nullptr);

  bool wordwrap() const { return Fwordwrap; }
  void setWordwrap(bool value);

  // The push-button look.
  bool button() const { return Fbutton; }
  void setButton(bool value);

  bool Flat() const { return FFlat; }
  void setFlat(bool value);

  TAlign Align() const;
  void setAlign(TAlign value);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  void styleChanged();
  int textFlags() const;
  // The size of the text laid out in at most `width` pixels (unbounded when
  // negative).
  QSize textSize(int width) const;
  int indicatorSpace() const;
  void paintPushLike(QStylePainter& p, const QStyleOptionButton& option);
  void paintCheck(QStylePainter& p, const QStyleOptionButton& option);
  void paintFlatIndicator(QPainter& p, const QRect& box, const QStyleOptionButton& option) const;

  bool Fwordwrap = true;
  bool Fbutton = false;
  bool FFlat = false;
};

}  // namespace controls
