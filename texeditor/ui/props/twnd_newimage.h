#pragma once
// The new image chooser: three buttons with the placeholder pictures of an
// 8, 16 and 32-bit image and "EXIT". Shown modally, it ends with the chosen
// bit depth as its result, or 128 for EXIT and for closing it.

#include <QDialog>

namespace controls {
class TAlignSpeedButton;
}

namespace tessary {

class Twnd_newimage : public QDialog {
  Q_OBJECT
 public:
  // The result of EXIT: no new image.
  static constexpr int kNoImage = 128;

  explicit Twnd_newimage(QWidget* parent = nullptr);
  ~Twnd_newimage() override;

  // Shows the window modally: 8, 16, 32 or kNoImage.
  int ShowModal();

  // Escape and the window's close end the chooser as EXIT does.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void btn_8Click();
  void btn_16Click();
  void btn_32Click();
  void btn_exitClick();

  controls::TAlignSpeedButton* btn_8;
  controls::TAlignSpeedButton* btn_16;
  controls::TAlignSpeedButton* btn_32;
  controls::TAlignSpeedButton* btn_exit;
};

}  // namespace tessary
