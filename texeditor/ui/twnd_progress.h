#pragma once
// The progress window: a bar and a label that long operations (open, save,
// compress all) show without blocking while the main window waits. It has no
// logic of its own; its users set the bar and the label and hide it again.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tessary {

class Twnd_progress : public QWidget {
  Q_OBJECT
 public:
  explicit Twnd_progress(QWidget* parent = nullptr);
  ~Twnd_progress() override;

  // Shows the window in front without blocking: the bar over 0 .. max at 0
  // and the label's text.
  void Start(int max, const QString& label);
  void SetPosition(int position);
  void SetLabel(const QString& label);

 private:
  QProgressBar* ProgressBar1;
  QLabel* Label1;
  QLabel* Image1;
  // Since the bar was last painted.
  QElapsedTimer painted_;
};

// The program's progress window, while one exists.
Twnd_progress* progresswindow();

}  // namespace tessary
