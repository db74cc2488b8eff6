#pragma once
// Compressing a texture's 32-bit picture into its DXT data.

#include <cstdint>

#include "platform/bitmap/bitmap.h"
#include "platform/stream/memory_stream.h"

namespace imageio {

// Compresses a 32-bit bitmap into `stream` (a texture's dxtdata) through the
// DXT library: the rows go into the stream from position 0, the library
// compresses them in place, and the stream is cut to the compressed length.
// compression is 1 (DXT1), 3 (DXT3) or 5 (DXT5); alpha is the flag the
// library gets.
// A bitmap that is not 32-bit is refused with a message and the stream is
// left as it was.
void compressdxtimage(std::uint8_t alpha, std::uint8_t compression, const bitmap::Bitmap& bitmap,
                      stream::MemoryStream& stream);

}  // namespace imageio
