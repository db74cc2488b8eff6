/*
 * Collects the lower-cased texture and alpha names of a model's first clump through TDffLoader,
 * finds a name's index in such a list, and runs the loader's texture-coordinate flip on a model
 * file. The flip's result is reported through the dialogs service.
 */
#include "texeditor/dff/dff_commands.h"

#include <algorithm>
#include <filesystem>

#include "platform/dialogs/dialogs.h"
#include "platform/locale/ascii_case.h"
#include "platform/texts/texts.h"
#include "texeditor/dff/dff_loader.h"
#include "texeditor/txd/paths.h"

namespace dff {
namespace {

// Appends the name, lower-cased, unless `list` already holds it in any case.
void appendonce(const std::string& name, std::vector<std::string>& list) {
  // Empty names, such as a texture without an alpha, are never stored.
  if (name.empty()) return;
  std::string lower = locales::asciiLower(name);
  // Texture names are matched without regard to case, as the game does.
  bool held = std::any_of(list.begin(), list.end(),
                          [&](const std::string& e) { return locales::asciiLower(e) == lower; });
  if (!held) list.push_back(std::move(lower));
}

}  // namespace

void collectdffnames(const std::string& path, std::vector<std::string>& textures, std::vector<std::string>& alphas) {
  TDffLoader loader;
  loader.LoadFromFile(path);
  // A file with no clump leaves both lists unchanged.
  if (loader.Clumps.empty()) return;
  const TDFFGeometryList& geometries = loader.Clumps.front().GeometryList;
  for (std::uint32_t gi = 0; gi < geometries.Counter; ++gi) {
    const TDFFMaterialList& materials = geometries.Geometries[gi].MaterialList;
    for (std::uint16_t mi = 0; mi < materials.Counter; ++mi) {
      appendonce(materials.Materials[mi].Texture.Name, textures);
      appendonce(materials.Materials[mi].Texture.AlphaName, alphas);
    }
  }
}

void collectdfftextures(const std::string& path, std::vector<std::string>& list) {
  // The alpha names are collected but discarded.
  std::vector<std::string> alphas;
  collectdffnames(path, list, alphas);
}

int findlistname(const std::vector<std::string>& list, const std::string& name) {
  const std::string key = locales::asciiLower(txd::stripextension(txd::extractfilename(name)));
  for (std::size_t i = 0; i < list.size(); ++i)
    if (locales::asciiLower(list[i]) == key) return static_cast<int>(i);
  return -1;
}

void uvflipdff(const std::string& path) {
  std::error_code ec;
  // Passing `ec` makes a failed check return quietly instead of throwing.
  if (!std::filesystem::exists(path, ec)) return;
  TDffLoader loader;
  loader.FlipUV = true;
  loader.LoadFromFile(path);
  // A flip that cannot be made safely raises inside LoadFromFile, so reaching here without
  // FlipWritten means the file's bytes did not change.
  if (!loader.FlipWritten) {
    dialogs::current().plain(
        texts::format("The model \"%s\" holds no texture coordinates to flip: nothing was flipped.", {path}));
    return;
  }
  dialogs::current().plain("Dff model UV flipped!\n\nTexture-coordinate flip by the Tessary developers.");
}

}  // namespace dff
