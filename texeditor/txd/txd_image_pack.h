#pragma once
// One texture of a texture dictionary, as the editor holds it.

#include <array>
#include <cstdint>
#include <string>

#include "platform/bitmap/bitmap.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/stored_native.h"

namespace txd {

// How the words of a 16-bit texture hold their channels: the pixel-format
// nibble (bits 8 to 11) of the raster format the file stores.
enum class Layout16 : std::uint8_t {
  ByAlpha = 0,  // none stored: A4R4G4B4 when hasalpha is 1, else R5G6B5
  A1R5G5B5 = 0x1,
  R5G6B5 = 0x2,
  A4R4G4B4 = 0x3,
  X1R5G5B5 = 0xA,
};

class Ttxdimagepack {
 public:
  // hasalpha 0, a 32-bit bitmap of 32 x 32 pixels, an empty dxtdata stream,
  // everything else zero or empty.
  Ttxdimagepack();
  // Textures are copied by writing and reading them back (texture_native.h),
  // never member by member.
  Ttxdimagepack(const Ttxdimagepack&) = delete;
  Ttxdimagepack& operator=(const Ttxdimagepack&) = delete;

  std::string texturename;  // at most 32 characters as stored
  std::string alphaname;    // at most 32 characters as stored
  // 1 when the texture uses its alpha channel. A texture read from a file may
  // carry other values (the low byte of an alpha word no rule maps).
  std::uint8_t hasalpha = 0;
  std::uint8_t mipmapcount = 0;  // as read
  std::uint8_t dxt = 0;          // 0 uncompressed, 1 DXT1, 3 DXT3, 5 DXT5
  // 8-bit palette indices, 16-bit words (laid out as layout16 says) or 32-bit
  // B,G,R,A pixels; a compressed texture keeps its decoded picture in 32 bits.
  bitmap::Bitmap bitmap;
  // The layout of a 16-bit bitmap's words as the file stored it; whoever
  // writes words of another layout into the bitmap sets it.
  Layout16 layout16 = Layout16::ByAlpha;
  std::array<std::uint8_t, 1024> palette{};  // 256 entries R, G, B, A (8-bit textures)
  std::uint32_t rasterformat = 0;  // image_flags of a compressed texture as read
  std::uint32_t alphaused = 0;     // alpha_used exactly as read
  // The compressed form of the picture: its first mip level, or for a VC
  // Xbox texture all the data stored.
  stream::MemoryStream dxtdata;
  // What the file stored for the texture (stored_native.h); empty for
  // textures made here. Copies of a record carry it along.
  StoredNative stored;
  // Chunks of other kinds that followed the texture in its dictionary.
  StoredChunks following;
};

// The alpha (mask) name that goes with a texture name: the name followed by
// "a", except for the game's three textures whose masks are shared.
std::string makealphaname(const std::string& name);

// The layout of the texture's 16-bit words, ByAlpha resolved.
Layout16 wordlayout(const Ttxdimagepack& texture);

// The layout a raster format names; ByAlpha for formats that are no 16-bit
// layout.
Layout16 layoutofrasterformat(std::uint32_t rasterformat);

// True while the record's picture is what the reader made of its stored
// native: kind, layout, size, palette and pixels (or compressed data) as
// read, and no command rewrote the texture. Such a texture is written back
// as it was stored, with only the fields a command edited (name, alpha
// name, alpha flag) replaced.
bool storedpicture(const Ttxdimagepack& texture);

// True while the record holds exactly what the reader made of its stored
// native: its picture and also its names and alpha flag as read, with no
// alpha name to be written into the file.
bool unchangedsinceread(const Ttxdimagepack& texture);

// True when the compressed data is still what the file stored, so its
// stored mip levels still belong to it.
bool dxtdataunchanged(const Ttxdimagepack& texture);

// Gives a record read on its own (a template) the alpha name and alpha flag
// its native's fields hold where the reader's rules put others in their
// place: the alpha-name field where it holds a name (the reader derives one
// for a texture with alpha), and the alpha bit of a San Andreas DXT2 to DXT5
// native's flag byte (the reader takes those as having alpha). What was set
// for the texture before it was written so comes back with it.
void takestoredalpha(Ttxdimagepack& texture);

// Forgets what the file stored: the texture is then written as one made in
// the program (templates come in so).
void forgetstored(Ttxdimagepack& texture);

// True when bit n (taken modulo 32) of value is set.
bool isbitset(std::uint32_t value, std::uint8_t n);

}  // namespace txd
