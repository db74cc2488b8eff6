// Feeds arbitrary bytes to the TGA reader. Whatever it accepts must give
// pictures of the declared size whose BMP form reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/bitmap/bmp.h"
#include "platform/texts/texts.h"
#include "tests/support/scripted_dialogs.h"
#include "texeditor/imageio/tga_reader.h"

namespace {

// Answers every message box with OK; refusals are forgotten after each input.
dialogs::InstalledOkDialogs g_dialogs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_dialogs.clear();
  std::optional<imageio::TgaImage> image;
  try {
    image = imageio::decodetga(std::span<const std::uint8_t>(data, size), "fuzz.tga");
  } catch (const texts::Error&) {
    return 0;
  }
  if (!image) return 0;
  if (image->slots.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
  for (bool alpha : {false, true}) {
    bitmap::Bitmap picture = imageio::tgapicture(*image, alpha);
    if (picture.width() != image->width || picture.height() != image->height) std::abort();
    if (!(bitmap::readBmp(bitmap::writeBmp(picture)) == picture)) std::abort();
  }
  return 0;
}
