#pragma once
// The About window of tessary: the program's icon, title and build line, a
// notice, a credits text and an OK button. When its caller names a file
// extension it also offers a check box that associates files with that
// extension with the program, or removes the association again. The window
// is general: its caller passes every text and the extension, and it may be
// shown again with other texts.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessary {

class Twnd_vorn_about : public QDialog {
  Q_OBJECT
 public:
  explicit Twnd_vorn_about(QWidget* parent = nullptr);

  // Lays the window out for these texts (the credits decide its height,
  // which is then fixed; the width stays free), prepares the check box from
  // the registry when `extension` (without its dot) is not empty, and shows
  // the window modally; returns when it closes. Lines are separated by
  // carriage returns.
  void showabout(const QString& title, const QString& buildLine, const QString& credits, const QString& extension,
                 const QString& description);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Writes or removes the association as the box says; nothing while the
  // window prepares the box itself.
  void asociateClick();
  // Keeps the components that stretch with the width, and those kept at the
  // bottom, in place for the current size.
  void anchorComponents();

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* btn_ok;
  QCheckBox* asociate;

  QString assocext;
  QString assocdesc;
  bool assocready = false;
};

}  // namespace tessary
