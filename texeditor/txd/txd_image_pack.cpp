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

std::string StoredNative::storedalphafield() const {
  // The field lies 64 bytes into the native chunk, 32 bytes long.
  constexpr std::size_t kAlphaField = 64, kFieldSize = 32;
  if (bytes.size() < kAlphaField + kFieldSize) return {};
  const std::uint8_t* field = bytes.data() + kAlphaField;
  return std::string(field, std::find(field, field + kFieldSize, 0));
}

void forgetstored(Ttxdimagepack& texture) {
  texture.stored = StoredNative{};
  texture.following.clear();
}

bool isbitset(std::uint32_t value, std::uint8_t n) { return ((value >> (n % 32)) & 1u) != 0; }

}  // namespace txd
