/*
 * Builds the image properties window at a fixed 252 by 160 size and keeps the compression combo,
 * the compressed box and the icon in step. Fill loads a texture's values straight into the
 * controls. SelectKind picks the combo item and adds or drops DXT5, and FormShow redraws the icon
 * from the current kind. The click handlers apply the window's rules, and the accessors read the
 * controls back after the dialog ends. Enter outside the name fields accepts.
 */
#include "texeditor/ui/props/twnd_txdproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "platform/codepage/codepage_qt.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/controls/checkbox_32.h"
#include "texeditor/ui/controls/zyn_captionedit.h"
#include "texeditor/ui/props/props_pictures.h"
#include "texeditor/ui/module/program_module.h"

namespace tessary {
namespace {

// Longest name, in characters, that the two name edits accept.
constexpr int kNameLength = 32;
// The third kind, listed only for a texture that already has it: the
// properties can keep it but never compress into it.
constexpr std::uint8_t kDxt5 = 5;

controls::TZyn_CaptionEdit* NewCaptionEdit(QWidget* parent, const char* name, const QRect& place) {
  auto* edit = new controls::TZyn_CaptionEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(place);
  edit->setOptions(false);
  edit->setFlat(false);
  return edit;
}

controls::TAlignSpeedButton* NewButton(QWidget* parent, const char* name, const QRect& place) {
  auto* button = new controls::TAlignSpeedButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFlat(false);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

Twnd_txdproperties::Twnd_txdproperties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Twnd_txdproperties"));
  setFixedSize(252, 160);

  // FormShow shows index 0 for kind 0 and index 1 for any other kind.
  ImageList1[0] = compressionicon(0);
  ImageList1[1] = compressionicon(1);
  icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setGeometry(6, 6, 32, 32);

  nameedit = NewCaptionEdit(this, "nameedit", QRect(46, 6, 200, 22));
  nameedit->setMaxLength(kNameLength);
  alphaedit = NewCaptionEdit(this, "alphaedit", QRect(46, 32, 200, 22));
  alphaedit->setMaxLength(kNameLength);
  alphabox = new QCheckBox(this);
  alphabox->setObjectName(QStringLiteral("alphabox"));
  alphabox->setGeometry(46, 58, 200, 20);

  // Disabled and read-only, so MipmapCount returns whatever Fill put there.
  mipmapsedit = NewCaptionEdit(this, "mipmapsedit", QRect(6, 84, 96, 22));
  mipmapsedit->setNumbersonly(true);
  mipmapsedit->setReadOnly(true);
  mipmapsedit->setEnabled(false);

  btn_compressed = new controls::Tcheckbox_32(this);
  btn_compressed->setObjectName(QStringLiteral("btn_compressed"));
  btn_compressed->setGeometry(112, 84, 134, 22);
  btn_compressed->setWordwrap(true);
  btn_compressed->setButton(false);
  btn_compressed->setFlat(false);
  compressiontype = new QComboBox(this);
  compressiontype->setObjectName(QStringLiteral("compressiontype"));
  compressiontype->setGeometry(112, 108, 134, 22);
  // Each item carries its kind number as data; Kind() and SelectKind work on that data, not on the
  // item's position.
  compressiontype->addItem(QStringLiteral("none"), 0);
  compressiontype->addItem(QStringLiteral("DXT1"), 1);
  compressiontype->addItem(QStringLiteral("DXT3"), 3);
  compressiontype->setCurrentIndex(0);
  // Changed only through "compressed:".
  compressiontype->setEnabled(false);

  AlignSpeedButton2 = NewButton(this, "AlignSpeedButton2", QRect(90, 134, 76, 24));
  AlignSpeedButton1 = NewButton(this, "AlignSpeedButton1", QRect(170, 134, 76, 24));

  ApplyForm("Twnd_txdproperties", this);

  connect(alphabox, &QCheckBox::clicked, this, [this] { alphaboxClick(); });
  connect(btn_compressed, &QCheckBox::clicked, this, [this] { btn_compressedClick(); });
  connect(AlignSpeedButton2, &QToolButton::clicked, this, [this] { AlignSpeedButton2Click(); });
  connect(AlignSpeedButton1, &QToolButton::clicked, this, [this] { AlignSpeedButton1Click(); });
  // Both name fields share one keypress rule.
  nameedit->OnKeypress = [this](QChar& Key) { nameeditKeypress(Key); };
  alphaedit->OnKeypress = [this](QChar& Key) { nameeditKeypress(Key); };
}

Twnd_txdproperties::~Twnd_txdproperties() = default;

void Twnd_txdproperties::Fill(const txd::Ttxdimagepack& texture) {
  nameedit->setText(codepage::toQString(texture.texturename));
  alphaedit->setText(codepage::toQString(texture.alphaname));
  mipmapsedit->setText(QString::number(texture.mipmapcount));
  alphabox->setChecked(texture.hasalpha != 0);
  // The kind goes in before the box, because the box is derived from Kind(). A kind the combo does
  // not list, such as 2, falls back to "none" and leaves the box clear.
  SelectKind(texture.dxt);
  // setChecked does not emit clicked, so btn_compressedClick does not run here and the texture's
  // own kind stays selected.
  btn_compressed->setChecked(Kind() != 0);
  FormShow();
}

void Twnd_txdproperties::SelectKind(std::uint8_t kind) {
  // Example: kind 5 with no DXT5 item appends that item and selects it. A later kind 1 removes it
  // again, so DXT5 is listed only while it is the selected kind.
  const int dxt5 = compressiontype->findData(kDxt5);
  if (kind == kDxt5 && dxt5 < 0) compressiontype->addItem(QStringLiteral("DXT5"), kDxt5);
  if (kind != kDxt5 && dxt5 >= 0) compressiontype->removeItem(dxt5);
  const int index = compressiontype->findData(kind);
  compressiontype->setCurrentIndex(index < 0 ? 0 : index);
}

std::string Twnd_txdproperties::TextureName(codepage::Unheld* unheld) const {
  return codepage::fromQString(nameedit->text(), unheld);
}
std::string Twnd_txdproperties::AlphaName(codepage::Unheld* unheld) const {
  return codepage::fromQString(alphaedit->text(), unheld);
}
bool Twnd_txdproperties::AlphaUsed() const { return alphabox->isChecked(); }
std::uint8_t Twnd_txdproperties::Kind() const {
  return static_cast<std::uint8_t>(compressiontype->currentData().toInt());
}
// toInt gives 0 for text that is not a number.
int Twnd_txdproperties::MipmapCount() const { return mipmapsedit->text().toInt(); }

void Twnd_txdproperties::showEvent(QShowEvent* event) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
  // Redraws the icon after the base show, so it matches the combo even when Fill was not called
  // before showing.
  FormShow();
}

void Twnd_txdproperties::keyPressEvent(QKeyEvent* event) {
  // "&Ok" is the default button; the buttons are tool buttons, which the
  // dialog does not press on Enter by itself. An Enter typed into a name
  // field is discarded there (nameeditKeypress) and closes nothing.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (focusWidget() != nameedit && focusWidget() != alphaedit) AlignSpeedButton2Click();
    // The key is consumed in both cases, so Enter never reaches QDialog's own default-button
    // handling.
    return;
  }
  QDialog::keyPressEvent(event);
}

void Twnd_txdproperties::FormShow() {
  // The icon picture is drawn over a white 32 by 32 background, so its transparent parts show as
  // white.
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.drawImage(0, 0, ImageList1[Kind() == 0 ? 0 : 1]);
  p.end();
  icon->setPixmap(QPixmap::fromImage(picture));
}

void Twnd_txdproperties::btn_compressedClick() {
  // Example: with the alpha box checked, compressed selects 3 (DXT3); without it, 1 (DXT1);
  // unchecking selects 0. Because SelectKind with 1 or 3 removes DXT5, a texture opened as DXT5
  // loses that kind as soon as this box is clicked.
  if (btn_compressed->isChecked())
    SelectKind(alphabox->isChecked() ? 3 : 1);
  else
    SelectKind(0);
  FormShow();
}

void Twnd_txdproperties::alphaboxClick() {
  // The rule looks at the alpha field, not at the box's new state.
  if (!alphaedit->text().isEmpty())
    alphaedit->clear();
  else
    alphaedit->setText(codepage::toQString(txd::makealphaname(codepage::fromQString(nameedit->text()))));
}

void Twnd_txdproperties::nameeditKeypress(QChar& Key) {
  // No line break may enter a name.
  if (Key == QChar('\r') || Key == QChar('\n')) Key = QChar();
}

// AlignSpeedButton2 accepts the dialog and AlignSpeedButton1 rejects it.
void Twnd_txdproperties::AlignSpeedButton2Click() { accept(); }
void Twnd_txdproperties::AlignSpeedButton1Click() { reject(); }

}  // namespace tessary
