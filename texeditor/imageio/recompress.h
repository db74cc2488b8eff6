#pragma once
// Compressing a texture anew from the pixels it shows, through a TGA file:
// the picture (colour and alpha) is exported, the texture becomes a 32-bit
// texture of the new DXT kind, and the import reads the picture back and
// compresses it. 8 and 16-bit textures so become 32-bit DXT textures.

#include <cstdint>

#include "texeditor/txd/txd_image_pack.h"

namespace imageio {

// Compresses the texture anew as `kind` (1 DXT1, 3 DXT3, 5 DXT5) through a
// temporary TGA file private to this step. False when the import refused
// the picture; then, and when a step raises its error, the texture is
// exactly as it was before the call.
bool recompress(txd::Ttxdimagepack& texture, std::uint8_t kind);

// The kind the "compress all" command gives a texture: a DXT5 texture stays
// DXT5; any other is DXT3 when it has alpha (hasalpha 1), DXT1 otherwise.
std::uint8_t compressallkind(const txd::Ttxdimagepack& texture);

// The "compress all" command's step for one texture. A texture already
// compressed as the kind it would get keeps its kind, its DXT data and its
// picture untouched: compressing its decoded pixels again would only lose
// detail a second time. A DXT1 texture with alpha becomes DXT3 from its
// blocks (dxt3_from_dxt1.h). Any other texture is compressed anew as that
// kind (recompress); false when that refuses the picture.
bool compressforall(txd::Ttxdimagepack& texture);

}  // namespace imageio
