// PNG files made here byte by byte (chunks, CRCs and zlib data), not by our
// writer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/texts/texts.h"
#include "texeditor/imageio/png_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& file, const char* type, const Bytes& data) {
  put32(file, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  file.insert(file.end(), body.begin(), body.end());
  put32(file, static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG of one IDAT chunk holding `raw` (filter bytes included) compressed as
// tightly as zlib can.
Bytes makePng(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t type, const Bytes& raw) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  put32(ihdr, width);
  put32(ihdr, height);
  ihdr.insert(ihdr.end(), {depth, type, 0, 0, 0});
  chunk(file, "IHDR", ihdr);
  uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size);
  EXPECT_EQ(::compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
  packed.resize(size);
  chunk(file, "IDAT", packed);
  chunk(file, "IEND", {});
  return file;
}

}  // namespace

// A header declaring far more pixels than the file's data could hold is
// refused before the picture is allocated; the most tightly packed genuine
// picture still reads.
TEST(PngFile, PictureMustFitTheDataTheFileHolds) {
  const Bytes tiny = makePng(16000, 16000, 8, imageio::kPngRgbAlpha, Bytes(100, 0));
  ASSERT_LT(tiny.size(), 100u);
  try {
    imageio::readPng(tiny);
    FAIL() << "accepted";
  } catch (const texts::Error& e) {
    EXPECT_EQ(std::string(e.what()), "PNG image is not valid: the file holds too little data for its picture");
  }

  // 4096 x 1024 grey pixels at 1 bit, all black: zlib packs them about a thousand to one.
  const std::uint32_t width = 4096, height = 1024;
  const Bytes zeros(static_cast<std::size_t>(height) * (1 + width / 8), 0);
  const Bytes packed = makePng(width, height, 1, imageio::kPngGrey, zeros);
  ASSERT_LT(packed.size() * 500, zeros.size());
  imageio::PngImage image = imageio::readPng(packed);
  EXPECT_EQ(image.width, 4096);
  EXPECT_EQ(image.height, 1024);
  ASSERT_EQ(image.rgba.size(), std::size_t{width} * height * 4);
  EXPECT_EQ(image.rgba[0], 0);
  EXPECT_EQ(image.rgba[3], 255);
}
