/*
 * Decodes a TGA file with the editor's reader and returns its first four stored bytes, or zeros
 * when it is refused or holds fewer.
 */
#include "tests/texeditor/ui/convert/tga_pixel.h"

#include "platform/stream/file_io.h"
#include "texeditor/imageio/tga_reader.h"

namespace convert_test {

std::array<std::uint8_t, 4> firstTgaPixel(const std::string& path) {
  const auto image = imageio::decodetga(stream::readFile(path), path);
  if (!image || image->slots.size() < 4) return {};
  return {image->slots[0], image->slots[1], image->slots[2], image->slots[3]};
}

}  // namespace convert_test
