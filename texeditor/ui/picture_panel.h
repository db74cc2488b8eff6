#pragma once
// A bar with a stretched background picture (a soft vertical shade of the
// button colour) and an optional edge: lowered outside and raised inside, as
// the tool bar has.

#include <QWidget>

namespace tessary {

class TPicturePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TPicturePanel(QWidget* parent, bool bevelled = false);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool bevelled_;
};

}  // namespace tessary
