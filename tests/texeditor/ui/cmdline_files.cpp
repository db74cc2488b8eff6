/*
 * Builds picture files byte by byte for the command-line tests and reads back what the program
 * saved. The TGA and BMP writers fill the header fields first and then the pixel rows.
 * readDictionary turns any exception or read error into an empty list.
 */
#include "tests/texeditor/ui/cmdline_files.h"

#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/txd_file.h"

namespace cmdline_test {

// The 18-byte header has image type 2 at byte 2, width and height in two bytes each at bytes 12 to
// 15, 32 bits per pixel and descriptor 8 for eight alpha bits. Rows go out from y = h - 1 down to
// 0, bottom row first. Each colour is written lowest byte first, so 0xFF336699 becomes the bytes
// 99 66 33 FF, in B, G, R, A order.
Bytes tga32(int w, int h, const std::function<std::uint32_t(int x, int y)>& bgra) {
  Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
             static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), 32, 8};
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = bgra(x, y);
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    }
  return b;
}

Bytes tga32(int w, int h, std::uint32_t bgra) {
  return tga32(w, h, [bgra](int, int) { return bgra; });
}

Bytes greyBmp(int w, int h, std::uint8_t grey) {
  // Each row is padded to a multiple of 4 bytes: w = 5 gives 15 bytes, and (15 + 3) / 4 * 4 = 18.
  const int row = (w * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h);
  stream::MemoryStream s;
  s.writeU8('B');
  s.writeU8('M');
  s.writeU32(size);
  s.writeU32(0);
  // The pixels start at 54, which is the 14-byte file header plus the 40-byte info header written
  // next.
  s.writeU32(54);
  s.writeU32(40);
  s.writeU32(static_cast<std::uint32_t>(w));
  s.writeU32(static_cast<std::uint32_t>(h));
  s.writeU16(1);
  s.writeU16(24);
  // Six zero words end the info header; with a positive height the rows run bottom-up, and here
  // every row is the same.
  for (int i = 0; i < 6; ++i) s.writeU32(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < row; ++x) s.writeU8(x < w * 3 ? grey : 0);
  return s.take();
}

std::vector<std::unique_ptr<txd::Ttxdimagepack>> readDictionary(const std::string& path) {
  try {
    stream::MemoryStream file(stream::readFile(path));
    const txd::TxdFrame frame = txd::readtxdframe(file.data());
    // A file with no dictionary frame reads back as no textures, the same as a failed read.
    if (frame.empty) return {};
    txd::TxdTextures read = txd::readtxdtextures(file, frame);
    if (read.error) return {};
    return std::move(read.textures);
  } catch (const std::exception&) {
    return {};
  }
}

std::uint32_t versionOf(const std::string& path) {
  const Bytes b = stream::readFile(path);
  // Reads the word at bytes 8 to 11; a file too short to hold it gives 0.
  return b.size() < 12 ? 0 : stream::loadU32(b.data() + 8);
}

std::uint32_t pixel(const txd::Ttxdimagepack& t, int x, int y) {
  // Four bytes per pixel, so pixel x starts at byte 4 * x of row y.
  return stream::loadU32(t.bitmap.scanLine(y) + 4 * x);
}

}  // namespace cmdline_test
