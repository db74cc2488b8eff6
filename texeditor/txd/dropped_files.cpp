#include "texeditor/txd/dropped_files.h"

#include "platform/locale/ascii_case.h"
#include "texeditor/txd/command_line.h"
#include "texeditor/txd/paths.h"

namespace txd {

int findtexturebyname(const std::vector<std::unique_ptr<Ttxdimagepack>>& images, const std::string& path) {
  // The file name (UTF-8) compared as the texture name it gives.
  const std::string key = locales::asciiLower(namefromfilename(basenameof(path)));
  for (std::size_t i = 0; i < images.size(); ++i)
    if (locales::asciiLower(images[i]->texturename) == key) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<Ttxdimagepack> makedroppedtexture(const std::string& name) {
  auto texture = std::make_unique<Ttxdimagepack>();
  texture->texturename = name;
  texture->hasalpha = 1;
  texture->alphaname = makealphaname(name);
  texture->mipmapcount = 0;
  texture->dxt = 0;
  texture->bitmap = bitmap::Bitmap(32, 32, bitmap::PixelFormat::Bit32);
  return texture;
}

}  // namespace txd
