#include "texeditor/txd/txd_image_pack.h"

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

bool isbitset(std::uint32_t value, std::uint8_t n) { return ((value >> (n % 32)) & 1u) != 0; }

}  // namespace txd
