#include "texeditor/dff/dff_commands.h"

#include <algorithm>
#include <filesystem>

#include "platform/dialogs/dialogs.h"
#include "platform/locale/ascii_case.h"
#include "platform/texts/texts.h"
#include "texeditor/dff/dff_loader.h"

namespace dff {
void collectdfftextures(const std::string& path, std::vector<std::string>& list) {
  TDffLoader loader;
  loader.LoadFromFile(path);
  if (loader.Clumps.empty()) return;
  const TDFFGeometryList& geometries = loader.Clumps.front().GeometryList;
  for (std::uint32_t gi = 0; gi < geometries.Counter; ++gi) {
    const TDFFMaterialList& materials = geometries.Geometries[gi].MaterialList;
    for (std::uint16_t mi = 0; mi < materials.Counter; ++mi) {
      const std::string& name = materials.Materials[mi].Texture.Name;
      if (name.empty()) continue;
      std::string lower = locales::asciiLower(name);
      // Texture names are matched without regard to case, as the game does.
      bool held = std::any_of(list.begin(), list.end(),
                              [&](const std::string& e) { return locales::asciiLower(e) == lower; });
      if (!held) list.push_back(std::move(lower));
    }
  }
}

void uvflipdff(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  TDffLoader loader;
  loader.FlipUV = true;
  loader.LoadFromFile(path);
  if (!loader.FlipWritten) {
    dialogs::current().plain(
        texts::format("The model \"%s\" holds no texture coordinates to flip: nothing was flipped.", {path}));
    return;
  }
  dialogs::current().plain("Dff model UV flipped!\n\nTexture-coordinate flip by the Tessary developers.");
}

}  // namespace dff
