#include "texeditor/imageio/png_file.h"

#include <png.h>

#include <cstring>

#include "platform/bitmap/bitmap.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"

// libpng reports errors by longjmp. The functions that call setjmp below hold
// no C++ objects of their own, so nothing with a destructor is skipped; every
// buffer lives in the caller's frame and is reached through a state record.

namespace imageio {
namespace {

// Deflate's largest expansion: a match of 258 bytes coded in two bits.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateSlack = 4096;

struct ReadState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  char error[200] = {};
  bool tooLarge = false;
  PngImage* image = nullptr;
  std::vector<png_bytep>* rows = nullptr;
};

void onError(png_structp png, png_const_charp message) {
  auto* error = static_cast<char*>(png_get_error_ptr(png));
  std::strncpy(error, message ? message : "unknown error", 199);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
  if (s->size - s->pos < n) png_error(png, "the file is cut short");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

// Decodes into *s.image; false after a libpng error (s.error says which).
bool decode(ReadState& s) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.error, onError, onWarning);
  if (!png) return std::strcpy(s.error, "out of memory"), false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::strcpy(s.error, "out of memory"), false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &s, readData);
  png_set_user_limits(png, bitmap::kMaxSide, bitmap::kMaxSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  s.image->width = static_cast<int>(width);
  s.image->height = static_cast<int>(height);
  if (static_cast<std::size_t>(width) * height * 4 > bitmap::kMaxBytes) {
    s.tooLarge = true;
    png_error(png, "too large");
  }
  // The pixels come from a deflate stream inside the file, and deflate gives
  // at most kMaxDeflateRatio bytes for each byte it reads. A header that
  // declares more pixels than the whole file could hold would otherwise have
  // the picture allocated (up to a gigabyte for a few bytes) before libpng
  // finds the data missing.
  const std::uint64_t leastBytes = static_cast<std::uint64_t>(width) * height * png_get_channels(png, info) *
                                   png_get_bit_depth(png, info) / 8;
  if (leastBytes > static_cast<std::uint64_t>(s.size) * kMaxDeflateRatio + kDeflateSlack)
    png_error(png, "the file holds too little data for its picture");
  s.image->colourtype = type;
  s.image->partialtransparency = (type & PNG_COLOR_MASK_ALPHA) != 0;

  // Everything becomes 8-bit R, G, B, A.
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_strip_16(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) png_error(png, "unexpected row layout");

  s.image->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  s.rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*s.rows)[y] = s.image->rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, s.rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct WriteState {
  char error[200] = {};
  std::vector<std::uint8_t>* out = nullptr;
  std::vector<png_bytep>* rows = nullptr;
  int width = 0, height = 0;
};

void writeData(png_structp png, png_bytep data, png_size_t n) {
  auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
  s->out->insert(s->out->end(), data, data + n);
}

void flushData(png_structp) {}

bool encode(WriteState& s) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s.error, onError, onWarning);
  if (!png) return std::strcpy(s.error, "out of memory"), false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::strcpy(s.error, "out of memory"), false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &s, writeData, flushData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, s.rows->data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PngImage readPng(std::span<const std::uint8_t> bytes) {
  PngImage image;
  std::vector<png_bytep> rows;
  ReadState s;
  s.data = bytes.data();
  s.size = bytes.size();
  s.image = &image;
  s.rows = &rows;
  if (!decode(s)) {
    if (s.tooLarge)
      throw texts::Error(texts::format("Image too large (%d x %d pixels)",
                                       {std::to_string(image.width), std::to_string(image.height)}));
    throw texts::Error(std::string("PNG image is not valid: ") + s.error);
  }
  return image;
}

PngImage loadPngFile(const std::string& path) { return readPng(stream::readFile(path)); }

std::vector<std::uint8_t> writePng(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    throw texts::Error("PNG image is not valid: no pixels to write");
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgba.data()) + static_cast<std::size_t>(y) * width * 4;
  WriteState s;
  s.out = &out;
  s.rows = &rows;
  s.width = width;
  s.height = height;
  if (!encode(s)) throw texts::Error(std::string("PNG image could not be written: ") + s.error);
  return out;
}

void savePngFile(int width, int height, std::span<const std::uint8_t> rgba, const std::string& path) {
  stream::writeFileAtomic(path, writePng(width, height, rgba), stream::ProtectedTarget::Refuse);
}

}  // namespace imageio
