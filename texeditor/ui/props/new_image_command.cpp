/*
 * Builds placeholder textures of 8, 16 or 32 bits and adds them to the host's dictionary, either
 * appended at the end of the list or as the only texture of a new dictionary. Both commands read
 * the depth from the chooser. The new-dictionary command empties the list before the textures,
 * then resets the version, the path and the selection through the host.
 */
#include "texeditor/ui/props/new_image_command.h"

#include <QCoreApplication>
#include <string>

#include "platform/bitmap/bitmap_qt.h"
#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/props/image_command_host.h"
#include "texeditor/ui/props/props_pictures.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/props/twnd_newimage.h"

namespace tessary {
namespace {

bool IsDepth(int bits) { return bits == 8 || bits == 16 || bits == 32; }

}  // namespace

std::string placeholdername(int bits) { return std::to_string(bits) + " bit image"; }

bool isplaceholdername(const std::string& name) {
  for (int bits : {8, 16, 32})
    if (name == placeholdername(bits)) return true;
  return false;
}

std::unique_ptr<txd::Ttxdimagepack> makeplaceholder(int bits) {
  using bitmap::PixelFormat;
  // Any value other than 8 or 16 is treated as 32: it gets Bit32 and picture index 2.
  const PixelFormat format = bits == 8 ? PixelFormat::Bit8 : bits == 16 ? PixelFormat::Bit16 : PixelFormat::Bit32;
  const int index = bits == 8 ? 0 : bits == 16 ? 1 : 2;
  auto texture = std::make_unique<txd::Ttxdimagepack>();
  texture->texturename = placeholdername(bits);
  texture->bitmap = bitmap::Bitmap(32, 32, format);
  // An 8-bit bitmap takes the nearest entries of its own default palette;
  // the texture's palette stays all zero until a picture is imported.
  texture->bitmap.draw(0, 0, bitmap::fromQImage(newimages(index)));
  return texture;
}

void appendplaceholder(TImageCommandHost& host, int bits) {
  host.images().push_back(makeplaceholder(bits));
  host.appendlistrow();
  // Pending events are processed before the command returns.
  QCoreApplication::processEvents();
}

void AddNewImage(Twnd_newimage& chooser, TImageCommandHost& host) {
  // The count is checked before the chooser opens: a list already holding kMaxTextures entries
  // gets the message and no dialog.
  if (static_cast<int>(host.images().size()) >= txd::kMaxTextures) {
    dialogs::current().info(texts::format(ResString(TextImageLimit), {std::to_string(txd::kMaxTextures)}));
    return;
  }
  const int bits = chooser.ShowModal();
  if (IsDepth(bits)) appendplaceholder(host, bits);
}

void CreateNewDictionary(Twnd_newimage& chooser, TImageCommandHost& host) {
  if (!host.SaveChangesFirst()) return;
  int bits = 0;
  // Shows the chooser again for any result other than 8, 16, 32 or kNoImage.
  do bits = chooser.ShowModal();
  while (!IsDepth(bits) && bits != Twnd_newimage::kNoImage);
  if (bits == Twnd_newimage::kNoImage) return;

  // The list goes first, so that nothing it reports while it empties can
  // reach a texture that is already gone.
  host.clearlist();
  host.images().clear();
  appendplaceholder(host, bits);
  // The global version is set first so that the game choice shows San Andreas; the empty path set
  // after it makes the first save ask for a name.
  txd::rwversion = txd::kVersionSanAndreas;
  host.SelectGameItem(txd::rwversion);
  host.filehaschanged();
  host.settxdpath(std::string());
  host.enableediting();
  host.selectrow(0);
  host.TxdListClick();
}

}  // namespace tessary
