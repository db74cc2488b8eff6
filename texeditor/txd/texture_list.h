#pragma once
// The dictionary's textures as a list: deleting, duplicating and moving
// textures, and the changes made to all of them at once. Textures change
// places only as record copies: written as a texture native and read back
// into a new record, so that every texture that moves holds what saving it
// and loading it again gives, with the names and alpha flag it had.

#include <cstddef>
#include <memory>
#include <vector>

#include "texeditor/txd/txd_image_pack.h"

namespace txd {

using TextureList = std::vector<std::unique_ptr<Ttxdimagepack>>;

// A new record holding the texture as the texture-native writer stores it
// (for the target of `rwversion`) and the reader reads it back, with the
// source's own name, alpha name and alpha flag and what the file stored for
// it, so that an edit made before the copy is still an edit after it.
// Errors of the writer or the reader are raised.
std::unique_ptr<Ttxdimagepack> copytexture(const Ttxdimagepack& source);

// Removes the texture at `index` (< size); every texture after it moves up
// one place as a record copy, first to last. When a copy fails the removal
// has happened and the textures from the failing one on are in their new
// places as they were; the error is raised.
void deletetexture(TextureList& textures, std::size_t index);

// Appends a record copy of the texture at `index`. False, adding nothing,
// when the list holds kMaxTextures already.
bool duplicatetexture(TextureList& textures, std::size_t index);

// The textures at a and b exchange places, each as a record copy. When a
// copy fails both stay as they were.
void exchangetextures(TextureList& textures, std::size_t a, std::size_t b);

// Every texture is marked uncompressed: the decoded pixels it holds are
// what the writer then stores.
void decompressall(TextureList& textures);

// Every texture with alpha (hasalpha 1) takes the alpha name makealphaname
// gives for its texture name, and a save writes it into the file; the others
// keep theirs.
void renamealphas(TextureList& textures);

}  // namespace txd
