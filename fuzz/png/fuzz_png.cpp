// Feeds arbitrary bytes to the PNG reader. Whatever it accepts must hold
// width x height R, G, B, A pixels, and written as PNG again read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/texts/texts.h"
#include "texeditor/imageio/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  imageio::PngImage image;
  try {
    image = imageio::readPng(std::span<const std::uint8_t>(data, size));
  } catch (const texts::Error&) {
    return 0;
  }
  if (image.width <= 0 || image.height <= 0) std::abort();
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
  imageio::PngImage again = imageio::readPng(imageio::writePng(image.width, image.height, image.rgba));
  if (again.width != image.width || again.height != image.height || again.rgba != image.rgba) std::abort();
  return 0;
}
