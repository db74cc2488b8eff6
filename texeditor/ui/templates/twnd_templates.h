#pragma once
// The templates window: a gallery of the template files of the templates
// folder, each shown as a cell with its name and a preview, where the user
// deletes and renames templates and, in insert mode, picks the one to
// insert. The list is read from the folder on every showing and after every
// change; nothing is kept between showings.

#include <QDialog>
#include <string>

class QFrame;
class QListWidget;
class QTimer;

namespace controls {
class TAlignSpeedButton;
}

namespace tessary {

class Twnd_templates : public QDialog {
  Q_OBJECT
 public:
  // The results of the modal window.
  enum Result : int { ResultOk = 1, ResultCancel = 2, ResultInsert = 4 };

  explicit Twnd_templates(QWidget* parent = nullptr);
  ~Twnd_templates() override;

  // The folder the templates are kept in, ending in '/'.
  void setFolder(const std::string& folder);
  const std::string& folder() const { return folder_; }

  // Insert mode shows "insert", whose result asks the caller to insert the
  // selected template; edit mode shows "Ok" instead.
  void setInsertMode(bool insert);

  // The file of the line `row` (the selected line when -1), or empty when
  // there is no such line.
  std::string templatepath(int row = -1) const;

  // Lists the folder's templates anew and selects the first.
  void FormShow();
  // Lists anew once the current painting is done.
  void ListLater();

  // Closing from the title bar ends the window with ResultCancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // The list's columns follow the width of its viewport.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormResize();
  void btn_insertClick();
  void btn_okClick();
  void btn_deleteClick();
  void btn_renameClick();

  std::string folder_;
  // Lists the folder again once pending events have run.
  QTimer* relist_;
  bool placed_ = false;
  QListWidget* ListBox1;
  QFrame* Panel1;
  controls::TAlignSpeedButton* btn_delete;
  controls::TAlignSpeedButton* btn_rename;
  controls::TAlignSpeedButton* btn_insert;
  controls::TAlignSpeedButton* btn_ok;
};

}  // namespace tessary
