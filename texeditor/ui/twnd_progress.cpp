#include "texeditor/ui/twnd_progress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>

#include "texeditor/txd/window_hooks.h"
#include "texeditor/ui/module/program_module.h"

namespace tessary {
namespace {
Twnd_progress* current = nullptr;
}

Twnd_progress* progresswindow() { return current; }

Twnd_progress::Twnd_progress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Twnd_progress");
  InstallProgramResources();
  setFixedSize(275, 71);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(2, 2, 270, 16);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(4, 24, 32, 32);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(40, 22, 233, 43);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ApplyForm("Twnd_progress", this);
  current = this;
  // The texture reader names the DXT library in the label while it decodes.
  txd::setprogresslabel = [](const std::string& text) {
    if (current) current->SetLabel(QString::fromStdString(text));
  };
}

Twnd_progress::~Twnd_progress() {
  if (current == this) {
    current = nullptr;
    txd::setprogresslabel = nullptr;
  }
}

void Twnd_progress::Start(int max, const QString& label) {
  ProgressBar1->setRange(0, std::max(0, max));
  ProgressBar1->setValue(0);
  painted_.invalidate();
  Label1->setText(label);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  show();
  raise();
}

void Twnd_progress::SetPosition(int position) {
  ProgressBar1->setValue(position);
  // The bar is painted at once, as the event loop may not run before the
  // next step; but a screen shows no more than about 60 pictures a second,
  // so steps in between only set the value, and the last step is always
  // painted.
  constexpr qint64 kFrameMs = 16;
  if (position >= ProgressBar1->maximum() || !painted_.isValid() || painted_.elapsed() >= kFrameMs) {
    ProgressBar1->repaint();
    painted_.start();
  }
}

void Twnd_progress::SetLabel(const QString& label) { Label1->setText(label); }

}  // namespace tessary
