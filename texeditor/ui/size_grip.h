#pragma once
// The size grip at the bottom-right corner of the main window: a small
// picture with the diagonal sizing cursor. Pressing it hands the window to
// the system's resizing from that corner; where the system offers none, the
// grip resizes the window itself while the mouse is dragged.

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

namespace tessary {

class TSizeGrip : public QWidget {
  Q_OBJECT
 public:
  explicit TSizeGrip(QWidget* parent);

  // Runs on a press of the left button; returns true when the system took
  // over the resizing.
  std::function<bool()> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool dragging_ = false;
  QPoint start_;
  QSize startSize_;
};

}  // namespace tessary
