#include "texeditor/txd/txd_image_pack.h"

#include <algorithm>
#include <cstring>

#include "platform/locale/ascii_case.h"

namespace txd {

Ttxdimagepack::Ttxdimagepack() : bitmap(32, 32, bitmap::PixelFormat::Bit32) {}

std::string makealphaname(const std::string& name) {
  const std::string lower = locales::asciiLower(name);
  if (lower == "white128a") return "crackedglass128a";
  if (lower == "white64" || lower == "black64") return "scratcha64";
  return name + "a";
}

Layout16 wordlayout(const Ttxdimagepack& texture) {
  if (texture.layout16 != Layout16::ByAlpha) return texture.layout16;
  return texture.hasalpha == 1 ? Layout16::A4R4G4B4 : Layout16::R5G6B5;
}

Layout16 layoutofrasterformat(std::uint32_t rasterformat) {
  switch ((rasterformat >> 8) & 0xF) {
    case 0x1: return Layout16::A1R5G5B5;
    case 0x2: return Layout16::R5G6B5;
    case 0x3: return Layout16::A4R4G4B4;
    case 0xA: return Layout16::X1R5G5B5;
    default: return Layout16::ByAlpha;
  }
}

bool dxtdataunchanged(const Ttxdimagepack& texture) {
  const StoredNative& s = texture.stored;
  if (!s.fromfile() || texture.dxt == 0 || texture.dxt != s.dxt) return false;
  // Read without a copy of borrowed data; data read where the file holds it
  // is the file's.
  const std::span<const std::uint8_t> data = texture.dxtdata.bytes();
  return data.size() == s.data.size &&
         (data.data() == s.at(s.data) || std::equal(data.begin(), data.end(), s.at(s.data)));
}

bool storedpicture(const Ttxdimagepack& texture) {
  const StoredNative& s = texture.stored;
  const bitmap::Bitmap& picture = texture.bitmap;
  if (!s.fromfile() || s.rewritten) return false;
  if (texture.dxt != s.dxt || texture.layout16 != s.layout16 || picture.pixelFormat() != s.format ||
      picture.width() != s.width || picture.height() != s.height)
    return false;
  if (texture.dxt != 0) return dxtdataunchanged(texture);
  if (s.format == bitmap::PixelFormat::Bit8 && texture.palette != s.palette) return false;
  if (s.rowbytes > picture.rowBytes() || s.rowbytes * static_cast<std::size_t>(s.height) > s.data.size) return false;
  // Rows of no bytes (a picture 0 pixels wide) are equal; an empty picture
  // has no row memory to hand to memcmp.
  if (s.rowbytes == 0) return true;
  for (int y = 0; y < s.height; ++y)
    if (std::memcmp(picture.scanLine(y), s.at(s.data) + static_cast<std::size_t>(y) * s.rowbytes, s.rowbytes) != 0)
      return false;
  return true;
}

bool unchangedsinceread(const Ttxdimagepack& texture) {
  const StoredNative& s = texture.stored;
  return storedpicture(texture) && !s.alphanamewritten && texture.texturename == s.texturename &&
         texture.alphaname == s.alphaname && texture.hasalpha == s.hasalpha;
}

namespace {
// Offsets in a native chunk: the platform word, the alpha-name field (32
// bytes), the alpha word and the San Andreas flag byte.
constexpr std::size_t kPlatformField = 24, kAlphaField = 64, kFieldSize = 32, kAlphaWordField = 100,
                      kFlagByteField = 111;
constexpr std::uint32_t kPlatformSanAndreas = 9;
}  // namespace

std::string StoredNative::storedalphafield() const {
  if (bytes.size() < kAlphaField + kFieldSize) return {};
  const std::uint8_t* field = bytes.data() + kAlphaField;
  return std::string(field, std::find(field, field + kFieldSize, 0));
}

void takestoredalpha(Ttxdimagepack& texture) {
  const StoredNative& s = texture.stored;
  if (s.bytes.size() <= kFlagByteField) return;
  // "DXT2" to "DXT5" as a little-endian word.
  const std::uint32_t format = stream::loadU32(s.bytes.data() + kAlphaWordField);
  if (stream::loadU32(s.bytes.data() + kPlatformField) == kPlatformSanAndreas && (format & 0xFFFFFF) == 0x545844 &&
      (format >> 24) >= '2' && (format >> 24) <= '5')
    texture.hasalpha = s.bytes[kFlagByteField] & 1;
  // The reader derives the name of a texture with alpha; an empty field (or
  // the San Andreas filler, which begins with a NUL) leaves it that one.
  const std::string field = s.storedalphafield();
  if (!field.empty() || !isbitset(texture.hasalpha, 0)) texture.alphaname = field;
}

void forgetstored(Ttxdimagepack& texture) {
  texture.stored = StoredNative{};
  texture.following.clear();
}

bool isbitset(std::uint32_t value, std::uint8_t n) { return ((value >> (n % 32)) & 1u) != 0; }

}  // namespace txd
