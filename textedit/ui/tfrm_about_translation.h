#pragma once
// The window with the credits of the translation modules.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quillet {

class TfrmAboutTranslation : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAboutTranslation(QWidget* parent = nullptr);

 private:
  QGroupBox* grpAuthors;
  QLabel* lblEnglish;
  QLabel* lblFrench;
  QLabel* lblRussian;
  QPushButton* btnOK;
};

}  // namespace quillet
