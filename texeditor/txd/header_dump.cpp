#include <string>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/texture_native_header.h"

namespace txd {
void showheaderdump(const TTextureNativeHeader& h, std::uint32_t datasize) {
  std::string text;
  auto line = [&](const char* label, const std::string& value) {
    text += label;
    text += " - ";
    text += value;
    text += '\n';
  };
  auto number = [&](const char* label, std::uint32_t value) { line(label, std::to_string(value)); };
  number("RwTxdExt", h.RwTxdExt);
  number("RWVersion", h.RWVersion);
  number("texturecount", h.texturecount);
  number("dummy", h.dummy);
  number("split", h.split);
  number("SizeOfTextureNative", h.SizeOfTextureNative);
  number("RWVersiona", h.RWVersiona);
  number("TxdStruct", h.TxdStruct);
  number("SizeOfTxdStruct", h.SizeOfTxdStruct);
  number("RWVersionb", h.RWVersionb);
  number("TXDVersion", h.TXDVersion);
  number("special", h.special);
  // Names are stored in the game's code page; the dialogs take UTF-8.
  line("name", codepage::toUtf8(fieldText(h.name)));
  line("alpha", codepage::toUtf8(fieldText(h.alpha)));
  number("image_flags", h.image_flags);
  number("alpha_used", h.alpha_used);
  number("width", h.width);
  number("height", h.height);
  number("BitsPerPixel", h.BitsPerPixel);
  number("mipmaps", h.mipmaps);
  number("set_to_4", h.set_to_4);
  number("dxtcompression", h.dxtcompression);
  number("data_size", datasize);
  text += "\nDo you wish to continue loading file?";
  const auto answer = dialogs::current().message(
      {{}, text, dialogs::Kind::Confirmation, {dialogs::Button::Yes, dialogs::Button::No}});
  if (answer != dialogs::Button::Yes) abortload = true;
}

}  // namespace txd
