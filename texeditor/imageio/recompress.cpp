#include "texeditor/imageio/recompress.h"

#include <vector>

#include "platform/dxt/dxt.h"
#include "texeditor/imageio/dxt3_from_dxt1.h"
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

namespace {

// A DXT1 texture with alpha becomes DXT3 from its blocks, not from its
// decoded pixels compressed again (dxt3_from_dxt1.h); its picture becomes
// what the new data decodes to, as reading it back gives. Only the first
// level is carried over: data that changed is written without the further
// levels the file stored for it.
bool transcodesdxt1(const txd::Ttxdimagepack& texture, std::uint8_t kind) {
  const bitmap::Bitmap& picture = texture.bitmap;
  return texture.dxt == 1 && kind == 3 && picture.pixelFormat() == bitmap::PixelFormat::Bit32 &&
         !picture.empty() && texture.dxtdata.size() >= dxt::storageSize(picture.width(), picture.height(), 1);
}

void dxt1todxt3(txd::Ttxdimagepack& texture) {
  const int width = texture.bitmap.width(), height = texture.bitmap.height();
  std::vector<std::uint8_t> data =
      dxt3fromdxt1(texture.dxtdata.bytes().data(), texture.dxtdata.size(), width, height);
  bitmap::Bitmap picture(width, height, bitmap::PixelFormat::Bit32);
  dxt::decompressImage(data.data(), data.size(), width, height, 3, true, picture.bits().data());
  texture.bitmap = std::move(picture);
  texture.dxtdata = stream::MemoryStream(std::move(data));
  texture.dxt = 3;
}

}  // namespace

bool compressforall(txd::Ttxdimagepack& texture) {
  const std::uint8_t kind = compressallkind(texture);
  if (texture.dxt == kind) return true;
  if (transcodesdxt1(texture, kind)) {
    dxt1todxt3(texture);
    return true;
  }
  return recompress(texture, kind);
}

}  // namespace imageio
