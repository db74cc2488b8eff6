/*
 * Builds the new image chooser as a fixed row of four square buttons and turns each press into a
 * dialog result: 8, 16 or 32 for the bit depths, and kNoImage for EXIT, Escape and closing. The
 * constructor lays out the buttons, calls ApplyForm with the window's name, and only then connects
 * the clicks. ShowModal runs the dialog's own loop and returns the value that done() set.
 */
#include "texeditor/ui/props/twnd_newimage.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/props/props_pictures.h"
#include "texeditor/ui/module/program_module.h"

namespace tessary {
namespace {

constexpr int kButtonSize = 38;

// Makes one square button, kButtonSize on each side, at x on the top row, showing the picture as a
// 32 by 32 icon with no text.
controls::TAlignSpeedButton* NewButton(QWidget* parent, const char* name, int x, const QImage& picture) {
  auto* button = new controls::TAlignSpeedButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(x, 0, kButtonSize, kButtonSize);
  button->setFlat(false);
  button->setIcon(QIcon(QPixmap::fromImage(picture)));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  return button;
}

}  // namespace

Twnd_newimage::Twnd_newimage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Twnd_newimage"));
  // The three choices touch: x = 0, 38 and 76, each 38 wide, so the last one ends at 114.
  btn_8 = NewButton(this, "btn_8", 0, newimages(0));
  btn_16 = NewButton(this, "btn_16", kButtonSize, newimages(1));
  btn_32 = NewButton(this, "btn_32", 2 * kButtonSize, newimages(2));
  // EXIT stands 6 pixels apart from the three choices.
  btn_exit = NewButton(this, "btn_exit", 120, exitpicture());
  btn_exit->setIconSize(QSize(20, 20));
  btn_exit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QFont bold = btn_exit->font();
  bold.setBold(true);
  btn_exit->setFont(bold);
  // Width 120 + 38 = 158 ends exactly at EXIT's right edge; the height is one button.
  setFixedSize(120 + kButtonSize, kButtonSize);

  // Runs after every button has been created and given its object name.
  ApplyForm("Twnd_newimage", this);

  connect(btn_8, &QToolButton::clicked, this, [this] { btn_8Click(); });
  connect(btn_16, &QToolButton::clicked, this, [this] { btn_16Click(); });
  connect(btn_32, &QToolButton::clicked, this, [this] { btn_32Click(); });
  connect(btn_exit, &QToolButton::clicked, this, [this] { btn_exitClick(); });
}

Twnd_newimage::~Twnd_newimage() = default;

int Twnd_newimage::ShowModal() { return exec(); }

void Twnd_newimage::showEvent(QShowEvent* event) {
  // Centres the window on the primary screen's available area at each show; with no primary screen
  // it stays where it is.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void Twnd_newimage::reject() { done(kNoImage); }

void Twnd_newimage::btn_8Click() { done(8); }
void Twnd_newimage::btn_16Click() { done(16); }
void Twnd_newimage::btn_32Click() { done(32); }
void Twnd_newimage::btn_exitClick() { done(kNoImage); }

}  // namespace tessary
