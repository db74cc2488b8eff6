#pragma once
// Files the command-line and drop tests hand to the program, made byte by
// byte: TGA and BMP pictures, and reading back what the program wrote.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "texeditor/txd/txd_image_pack.h"

namespace cmdline_test {

using Bytes = std::vector<std::uint8_t>;

// A 32-bit TGA (type 2, bottom row first) of w x h pixels; pixel (x, y)
// from the top has the colour `bgra(x, y)`.
Bytes tga32(int w, int h, const std::function<std::uint32_t(int x, int y)>& bgra);
// A TGA of one colour.
Bytes tga32(int w, int h, std::uint32_t bgra);
// A 24-bit BMP of one grey value.
Bytes greyBmp(int w, int h, std::uint8_t grey);

// The textures of a dictionary file, read back; empty when it cannot be read.
std::vector<std::unique_ptr<txd::Ttxdimagepack>> readDictionary(const std::string& path);
// The version word at offset 8 of a file, 0 when it is shorter.
std::uint32_t versionOf(const std::string& path);
// The B, G, R, A of pixel (x, y) from the top of a 32-bit bitmap.
std::uint32_t pixel(const txd::Ttxdimagepack& t, int x, int y);

}  // namespace cmdline_test
