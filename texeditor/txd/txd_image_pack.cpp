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

bool isbitset(std::uint32_t value, std::uint8_t n) { return ((value >> (n % 32)) & 1u) != 0; }

}  // namespace txd
