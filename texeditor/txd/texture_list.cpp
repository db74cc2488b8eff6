#include "texeditor/txd/texture_list.h"

#include <utility>

#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"

namespace txd {

std::unique_ptr<Ttxdimagepack> copytexture(const Ttxdimagepack& source) {
  stream::MemoryStream native;
  writetexturenative(source, native, 0);
  native.seek(0);
  auto copy = std::make_unique<Ttxdimagepack>();
  readtexturenative(*copy, native);
  // The names and the alpha flag are the record's own, not what reading
  // them back derives: the reader gives a texture with alpha the derived
  // alpha name and San Andreas DXT2 to DXT5 alpha whatever the user chose.
  copy->texturename = source.texturename;
  copy->alphaname = source.alphaname;
  copy->hasalpha = source.hasalpha;
  // The copy is the texture the file stored as much as its source is: a
  // picture no command changed still goes back as it was read (with the
  // fields edited since), and a copy of a changed picture is written anew
  // like its source.
  copy->stored = source.stored;
  copy->stored.rewritten = !storedpicture(source);
  copy->following = source.following;
  return copy;
}

void deletetexture(TextureList& textures, std::size_t index) {
  textures.erase(textures.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = index; i < textures.size(); ++i) textures[i] = copytexture(*textures[i]);
}

bool duplicatetexture(TextureList& textures, std::size_t index) {
  if (textures.size() >= static_cast<std::size_t>(kMaxTextures)) return false;
  textures.push_back(copytexture(*textures[index]));
  return true;
}

void exchangetextures(TextureList& textures, std::size_t a, std::size_t b) {
  std::unique_ptr<Ttxdimagepack> toB = copytexture(*textures[a]);
  std::unique_ptr<Ttxdimagepack> toA = copytexture(*textures[b]);
  textures[a] = std::move(toA);
  textures[b] = std::move(toB);
}

void decompressall(TextureList& textures) {
  for (auto& texture : textures) texture->dxt = 0;
}

void renamealphas(TextureList& textures) {
  for (auto& texture : textures) {
    if (texture->hasalpha != 1) continue;
    texture->alphaname = makealphaname(texture->texturename);
    // The name goes into the file, also where the record showed it already.
    if (texture->stored.fromfile() && texture->stored.storedalphafield() != texture->alphaname)
      texture->stored.alphanamewritten = true;
  }
}

}  // namespace txd
