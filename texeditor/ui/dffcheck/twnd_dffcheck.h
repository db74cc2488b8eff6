#pragma once
// The DFF check window: the texture and alpha names a model asks for (left)
// beside those of the open dictionary (right), each name marked with a check
// when the other side has it and a cross when it does not. It is not modal
// and stays on top, so the user can edit the dictionary and press "Refresh"
// to check again; the model's lists change only when another model is
// checked.

#include <QWidget>
#include <string>

class QLabel;
class QListWidget;

namespace controls {
class TAlignSpeedButton;
}

namespace widgets {
class TFileDialogComponent;
}

namespace tessary {

class TImageCommandHost;

class Twnd_dffcheck : public QWidget {
  Q_OBJECT
 public:
  // `host` gives the dictionary that Refresh checks against.
  explicit Twnd_dffcheck(TImageCommandHost& host, QWidget* parent = nullptr);
  ~Twnd_dffcheck() override;

  // Reads the model's names into the left lists, refreshes and shows the
  // window. A model that cannot be read raises its error and leaves the
  // lists and the window as they were.
  void CheckModel(const std::string& path);

  // "Refresh": the dictionary's names into the right lists, and every mark
  // of the four lists anew.
  void btn_redoClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* NewList(const char* name);

  TImageCommandHost& host_;
  bool placed_ = false;
  QLabel* Label1;
  QLabel* Label2;
  QListWidget* list_dffimages;
  QListWidget* list_dffalphas;
  QListWidget* list_txdimages;
  QListWidget* list_txdalphas;
  controls::TAlignSpeedButton* btn_redo;
};

// The main window's "Dff check": the model chosen in `dialog` checked in the
// window; a cancelled dialog ends the command.
void RunDffCheck(widgets::TFileDialogComponent& dialog, Twnd_dffcheck& window);

}  // namespace tessary
