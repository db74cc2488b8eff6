#pragma once
// A thin bar that the user drags to change the width (or height) of the
// control before it, which keeps that extent as its fixed size; the control
// after it takes the rest, as in a docked layout.

#include <QWidget>

namespace widgets {

class TSplitter : public QWidget {
  Q_OBJECT
 public:
  // `target` is the control whose extent the bar changes.
  TSplitter(Qt::Orientation orientation, QWidget* target, QWidget* parent = nullptr);

  // The smallest extent either side may be dragged to.
  int MinSize = 30;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Qt::Orientation orientation_;
  QWidget* target_;
  bool dragging_ = false;
  int startPos_ = 0;
  int startExtent_ = 0;
};

}  // namespace widgets
