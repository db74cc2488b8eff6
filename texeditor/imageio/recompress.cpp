#include "texeditor/imageio/recompress.h"

#include <vector>

#include "texeditor/imageio/image_export.h"
#include "texeditor/imageio/image_import.h"
#include "texeditor/imaging/temp_file.h"

namespace imageio {

bool recompress(txd::Ttxdimagepack& texture, std::uint8_t kind) {
  // What the steps below change; the palette and the 16-bit layout stay as
  // they are for a picture that becomes 32-bit.
  const bitmap::Bitmap bitmap = texture.bitmap;
  const std::uint8_t dxt = texture.dxt;
  std::vector<std::uint8_t> dxtdata = texture.dxtdata.data();
  const std::size_t position = texture.dxtdata.position();
  const auto restore = [&] {
    texture.bitmap = bitmap;
    texture.dxt = dxt;
    texture.dxtdata.data() = std::move(dxtdata);
    texture.dxtdata.seek(position);
  };
  try {
    const imaging::TempFile file("tessary-", ".tga");
    exporttga(texture, file.path());
    texture.bitmap.setPixelFormat(bitmap::PixelFormat::Bit32);
    texture.dxt = kind;
    // A refusal of the import leaves no compressed data behind, which tells
    // it apart from a success.
    texture.dxtdata.data().clear();
    texture.dxtdata.seek(0);
    importtga(texture, file.path());
    if (texture.dxtdata.size() != 0) return true;
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return false;
}

std::uint8_t compressallkind(const txd::Ttxdimagepack& texture) {
  if (texture.dxt == 5) return 5;
  return texture.hasalpha == 1 ? 3 : 1;
}

bool compressforall(txd::Ttxdimagepack& texture) {
  const std::uint8_t kind = compressallkind(texture);
  if (texture.dxt == kind) return true;
  return recompress(texture, kind);
}

}  // namespace imageio
