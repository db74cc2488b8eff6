#include "texeditor/imageio/tga_reader.h"

#include <cstring>

#include "platform/bitmap/bmp.h"
#include "platform/dialogs/dialogs.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/paths.h"

namespace imageio {
namespace {

constexpr std::size_t kHeaderSize = 18;
// A run packet stands for at most this many pixels.
constexpr std::size_t kMaxRun = 128;

void refuse(const std::string& text) {
  dialogs::current().message({kTgaErrorCaption, text, dialogs::Kind::Error, {dialogs::Button::Ok}});
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

void refuseLoad(const std::string& path, const char* why) { refuse("Couldn't load " + quoted(path) + why); }
void refuseRead(const std::string& path, const std::string& why) {
  refuse("Couldn't read file " + quoted(path) + ": " + why);
}

std::string picturesize(const TgaImage& image) {
  return std::to_string(image.width) + " x " + std::to_string(image.height);
}

// Copies one file pixel of `bytes` (3 or 4) into its slot with red and blue
// exchanged; a 24-bit pixel leaves the slot's fourth byte 0.
void fillslot(const std::uint8_t* pixel, std::size_t bytes, std::uint8_t* slot) {
  if (bytes == 4) {
    copyswappixel(pixel, slot);
    return;
  }
  slot[0] = pixel[2];
  slot[1] = pixel[1];
  slot[2] = pixel[0];
  slot[3] = 0;
}

// Decodes run-length packets until every slot is filled. False when the data
// ends first.
bool decodepackets(std::span<const std::uint8_t> data, std::size_t bpp, std::vector<std::uint8_t>& slots) {
  const std::size_t count = slots.size() / 4;
  std::size_t pos = 0, filled = 0;
  while (filled < count) {
    if (pos >= data.size()) return false;
    const unsigned h = data[pos++];
    if (h < 128) {
      // Raw packet: h + 1 pixels follow; those beyond the picture are dropped.
      std::size_t n = std::min<std::size_t>(h + 1, count - filled);
      if (data.size() - pos < n * bpp) return false;
      for (std::size_t i = 0; i < n; ++i, ++filled, pos += bpp) fillslot(&data[pos], bpp, &slots[4 * filled]);
      pos += (h + 1 - n) * bpp;
    } else {
      // Run packet: one pixel stands for h - 127 equal pixels.
      if (data.size() - pos < bpp) return false;
      std::size_t n = std::min<std::size_t>(h - 127, count - filled);
      std::uint8_t slot[4];
      fillslot(&data[pos], bpp, slot);
      pos += bpp;
      for (std::size_t i = 0; i < n; ++i, ++filled) std::memcpy(&slots[4 * filled], slot, 4);
    }
  }
  return true;
}

}  // namespace

void copyswappixel(const std::uint8_t* source, std::uint8_t* target) {
  target[0] = source[2];
  target[1] = source[1];
  target[2] = source[0];
  target[3] = source[3];
}

std::optional<TgaImage> decodetga(std::span<const std::uint8_t> bytes, const std::string& path) {
  if (bytes.size() < kHeaderSize) {
    refuseRead(path, "it is shorter than the 18 bytes of a TGA header.");
    return std::nullopt;
  }
  const std::uint8_t idLength = bytes[0], colourMapType = bytes[1], type = bytes[2], depth = bytes[16];
  if (type != 2 && type != 10) {
    refuseLoad(path, ". Only 24 and 32bit TGA supported.");
    return std::nullopt;
  }
  if (colourMapType != 0) {
    refuseLoad(path, ". Colormapped TGA files not supported.");
    return std::nullopt;
  }
  if (depth != 24 && depth != 32) {
    refuseLoad(path, ". Only 24 and 32 bit TGA files supported.");
    return std::nullopt;
  }

  TgaImage image;
  image.width = bytes[12] | (bytes[13] << 8);
  image.height = bytes[14] | (bytes[15] << 8);
  image.depth = depth;
  image.topfirst = (bytes[17] & 0x20) != 0;
  const std::size_t bpp = depth / 8;
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);

  // An empty picture, or pixel data that cannot hold every pixel even at the
  // densest packing, is refused before anything is allocated.
  const std::size_t start = kHeaderSize + idLength;
  const std::size_t available = bytes.size() > start ? bytes.size() - start : 0;
  const std::size_t needed = type == 2 ? count * bpp : (count + kMaxRun - 1) / kMaxRun * (1 + bpp);
  if (count == 0) {
    refuseRead(path, "its picture of " + picturesize(image) + " pixels has none.");
    return std::nullopt;
  }
  if (available < needed) {
    refuseRead(path, "it ends before the pixels of its " + picturesize(image) + " picture do.");
    return std::nullopt;
  }
  if (!bitmap::sizeFits(image.width, image.height, bitmap::PixelFormat::Bit24))
    throw texts::Error(texts::format("Image too large (%d x %d pixels)",
                                     {std::to_string(image.width), std::to_string(image.height)}));

  image.slots.assign(count * 4, 0);
  const std::span<const std::uint8_t> data = bytes.subspan(start);
  if (type == 2) {
    for (std::size_t i = 0; i < count; ++i) fillslot(&data[i * bpp], bpp, &image.slots[4 * i]);
  } else if (!decodepackets(data, bpp, image.slots)) {
    refuseRead(path, "it ends before the pixels of its " + picturesize(image) + " picture do.");
    return std::nullopt;
  }
  return image;
}

bitmap::Bitmap tgapicture(const TgaImage& image, bool alpha) {
  bitmap::Bitmap picture(image.width, image.height, bitmap::PixelFormat::Bit24);
  for (int y = 0; y < image.height; ++y) {
    // Stored row of this BMP row: the bottom row comes first either way.
    const int stored = image.topfirst ? image.height - 1 - y : y;
    const std::uint8_t* slot = &image.slots[static_cast<std::size_t>(stored) * image.width * 4];
    std::uint8_t* row = picture.scanLine(y);
    for (int x = 0; x < image.width; ++x, slot += 4, row += 3) {
      if (alpha) {
        row[0] = row[1] = row[2] = slot[3];
      } else {
        row[0] = slot[2];
        row[1] = slot[1];
        row[2] = slot[0];
      }
    }
  }
  return picture;
}

std::string tgaalphapath(const std::string& bmppath) { return txd::changefileext(bmppath, "a.bmp"); }

void CreateTexture(const TgaImage& image, const std::string& bmppath, bool withalpha) {
  bitmap::saveBmpFile(tgapicture(image, false), bmppath);
  if (withalpha && image.depth == 32) bitmap::saveBmpFile(tgapicture(image, true), tgaalphapath(bmppath));
}

bool LoadTGA(const std::string& path, const std::string& bmppath, bool withalpha, bool* wrotealpha) {
  if (wrotealpha) *wrotealpha = false;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = stream::readFile(path);
  } catch (const texts::Error& e) {
    refuse(e.what());
    return false;
  }
  std::optional<TgaImage> image = decodetga(bytes, path);
  if (!image) return false;
  bytes = {};
  CreateTexture(*image, bmppath, withalpha);
  if (wrotealpha) *wrotealpha = withalpha && image->depth == 32;
  return true;
}

}  // namespace imageio
