#pragma once
// The image properties window: the selected texture's name, alpha name,
// alpha flag, mip count (shown only) and compression. It is filled from a
// texture, shown modally, and read back by the command that applies what
// the user chose (image_properties_command.h). The compression kind changes
// only through "compressed:"; checking "Alpha is used" fills or empties the
// alpha name.

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

#include "texeditor/txd/txd_image_pack.h"

class QCheckBox;
namespace codepage {
class Unheld;
}
class QComboBox;
class QLabel;

namespace controls {
class TAlignSpeedButton;
class TZyn_CaptionEdit;
class Tcheckbox_32;
}  // namespace controls

namespace tessary {

class Twnd_txdproperties : public QDialog {
  Q_OBJECT
 public:
  explicit Twnd_txdproperties(QWidget* parent = nullptr);
  ~Twnd_txdproperties() override;

  // Sets every control from the texture without running the click rules:
  // the window opens showing the texture's own values.
  void Fill(const txd::Ttxdimagepack& texture);

  // What the controls hold now.
  // The names as the code page holds them; characters it cannot hold
  // become "?" and are gathered in `unheld` when given.
  std::string TextureName(codepage::Unheld* unheld = nullptr) const;
  std::string AlphaName(codepage::Unheld* unheld = nullptr) const;
  bool AlphaUsed() const;
  // 0 for "none", 1 for "DXT1", 3 for "DXT3", 5 for "DXT5".
  std::uint8_t Kind() const;
  // The number in the mip count field.
  int MipmapCount() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void alphaboxClick();
  void btn_compressedClick();
  void nameeditKeypress(QChar& Key);
  void AlignSpeedButton2Click();
  void AlignSpeedButton1Click();
  // Puts the combo at the item of this kind, offering "DXT5" only for it.
  void SelectKind(std::uint8_t kind);

  QLabel* icon;
  controls::TZyn_CaptionEdit* nameedit;
  controls::TZyn_CaptionEdit* alphaedit;
  QCheckBox* alphabox;
  controls::TZyn_CaptionEdit* mipmapsedit;
  controls::Tcheckbox_32* btn_compressed;
  QComboBox* compressiontype;
  controls::TAlignSpeedButton* AlignSpeedButton2;
  controls::TAlignSpeedButton* AlignSpeedButton1;
  QImage ImageList1[2];
};

}  // namespace tessary
