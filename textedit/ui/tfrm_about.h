#pragma once
// The picture window that serves as the start-up splash and as the About box.

#include <QWidget>

class QLabel;
class QMouseEvent;

namespace quillet {

class TfrmAbout : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  // Splash mode shows "Loading..." and centres the window on the screen;
  // otherwise it is centred on its owner.
  void SetSplash(bool value);
  bool Splash() const { return FSplash; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  // A click on the picture or a label closes the About box; the splash stays.
  void imgSplashClick();

  QLabel* imgSplash;
  QLabel* lblAuthor;
  QLabel* lblVersion;
  QLabel* lblLoading;
  bool FSplash = false;
};

}  // namespace quillet
