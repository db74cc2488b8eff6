#pragma once
// PNG files through libpng: reading any PNG into 8-bit R, G, B, A pixels
// while keeping what its header declares, and writing R, G, B, A pictures.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace imageio {

// libpng's colour types, as a PNG header stores them.
inline constexpr int kPngGrey = 0, kPngRgb = 2, kPngPalette = 3, kPngGreyAlpha = 4, kPngRgbAlpha = 6;

struct PngImage {
  int width = 0;
  int height = 0;
  int colourtype = 0;  // as the file's header declares it
  // The file carries an alpha channel of its own (colour types 4 and 6),
  // so its pixels may be partly transparent.
  bool partialtransparency = false;
  // width x height pixels of R, G, B, A, top row first. Every depth is
  // brought to 8 bits per channel; palettes and grey become colours, a tRNS
  // chunk becomes alpha, and pixels without alpha get 255.
  std::vector<std::uint8_t> rgba;
};

// Raises texts::Error "PNG image is not valid: ..." for data libpng refuses
// or a header declaring more pixels than the file's data could hold,
// and "Image too large (%d x %d pixels)" for a picture beyond the bitmap
// limits.
PngImage readPng(std::span<const std::uint8_t> bytes);
// Raises the stream's "Cannot open file" error for a file that cannot be read.
PngImage loadPngFile(const std::string& path);

// A PNG of colour type 6 (R, G, B, A at 8 bits) from width x height pixels of
// R, G, B, A, top row first.
std::vector<std::uint8_t> writePng(int width, int height, std::span<const std::uint8_t> rgba);
// Replaces the file atomically; a write-protected file is refused and kept.
void savePngFile(int width, int height, std::span<const std::uint8_t> rgba, const std::string& path);

}  // namespace imageio
