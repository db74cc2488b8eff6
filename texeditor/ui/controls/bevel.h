#pragma once
// A one-pixel box edge, raised (light top and left, dark bottom and right) or
// lowered (the other way round). It draws nothing else, lets the mouse through
// to what lies under it, and can be clipped to a part of its parent, for a
// bevel that reaches beyond the area its parent shows children in.

#include <QRect>
#include <QWidget>

namespace controls {

enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public QWidget {
  Q_OBJECT
 public:
  TBevel(TBevelStyle style, QWidget* parent);

  TBevelStyle Style() const { return FStyle; }
  // The part of the parent (in the parent's coordinates) outside which the
  // bevel draws nothing; an empty rectangle clips nothing.
  void setClipRect(const QRect& parentArea);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelStyle FStyle;
  QRect FClip;
};

}  // namespace controls
