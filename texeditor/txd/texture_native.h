#pragma once
// The texture native: how one texture is stored in a dictionary or a
// template file. 124 header bytes, for 8-bit textures a 1024-byte palette,
// the 32-bit data size and the pixel data (all numbers little-endian):
//
//   0 RwTxdExt      4 RWVersion    8 texturecount (16)  10 dummy (16)
//  12 split        16 SizeOfTextureNative  20 RWVersiona  24 TxdStruct
//  28 SizeOfTxdStruct  32 RWVersionb  36 TXDVersion  40 special
//  44 name[32]     76 alpha[32]   108 image_flags  112 alpha_used
// 116 width (16)  118 height (16) 120 BitsPerPixel 121 mipmaps
// 122 set_to_4    123 dxtcompression  124 (palette) data_size, data,
// then mipmaps - 1 further levels of a 32-bit size and that many bytes.
//
// Bytes 0 to 11 are the tail of what precedes the texture in the RenderWare
// chunk stream: the dictionary's struct for the first texture, the previous
// texture's empty extension chunk for the others.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/stream/byte_sink.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/txd_image_pack.h"

namespace txd {

// The RenderWare version words of the four game targets.
inline constexpr std::uint32_t kVersionGTA3 = 0x0800FFFF;
inline constexpr std::uint32_t kVersionGTAVC = 0x1003FFFF;
inline constexpr std::uint32_t kVersionSanAndreas = 0x1803FFFF;
inline constexpr std::uint32_t kVersionVCXbox = 0x1400FFFF;

// The version word of the open dictionary, which selects the game target the
// writer stores textures for. A word that is none of the four is written
// like GTA3 and GTAVC.
inline std::uint32_t rwversion = kVersionSanAndreas;
// Set by the hidden "Show image headers" command: the reader shows each
// header it reads and asks whether to go on.
inline bool showheaders = false;
// Set when that question is answered other than Yes; every dictionary open
// clears it first.
inline bool abortload = false;

// The largest side of a texture the reader takes and the writer stores.
inline constexpr int kMaxTextureSide = 4096;

// The 32 bytes that San Andreas compressed textures with alpha store in
// place of the alpha name.
inline constexpr std::array<std::uint8_t, 32> sadxtalphafill = {
    0x00, 0x06, 0x00, 0x05, 0x00, 0x04, 0xF0, 0x0F, 0x00, 0x06, 0x00, 0x05, 0x00, 0x04, 0xF0, 0x0F,
    0x80, 0x06, 0x00, 0x05, 0x00, 0x04, 0xF0, 0x0F, 0x00, 0x06, 0xC0, 0x04, 0x80, 0x03, 0xF0, 0x0F};

// Reads one texture native at the stream's position into the record and
// leaves the position behind it and its further mip levels; where the chunk
// sizes hold together, 12 bytes before the end of its native chunk (so
// behind an extension with content too, where the next record begins). The
// record keeps what was stored (stored_native.h). Fields the
// texture does not set keep their values (rasterformat and dxtdata for
// uncompressed textures, palette for textures that are not 8-bit).
// Compressed pictures (DXT1, DXT3, DXT5; the compression code read as the
// texture's platform names it) are decoded by libdxt into a 32-bit bitmap;
// 4-bit palette textures are held as 8-bit ones; 16-bit textures keep the
// layout their raster format names in layout16.
// Where the chunk sizes say where the native's struct ends, its mip levels
// end there, whatever its level count says.
// A header cut short raises texts::Error ("The file ends inside the header
// of a texture."). A texture that cannot be real (a bit depth other than 8,
// 16 or 32 for an uncompressed texture, a side above 4096 pixels, pixel data
// or a data size running past the end of the stream, compressed or 4-bit
// data shorter than its picture needs) raises texts::Error naming the
// texture. Either leaves the record as it was. Reads never go past the end of the stream, and nothing
// larger than eight times the data the stream holds is allocated.
void readtexturenative(Ttxdimagepack& texture, stream::MemoryStream& stream);
// The same for a stream whose bytes `owner` keeps: the record's stored native
// points into them instead of holding a copy (a dictionary's records share
// its file's buffer, txd_file.h). The bytes must not change or move while
// the record holds them; `owner` may take them over from the stream after
// the read, as long as their memory stays where it is.
void readtexturenative(Ttxdimagepack& texture, stream::MemoryStream& stream, const std::shared_ptr<const void>& owner);

// Writes one texture native for the record at the stream's position, for the
// target `version`. A count other than 0 gives the first record of a
// dictionary (bytes 0 to 11: 4, the version word, the count, 0); 0 gives
// every other record (3, 0, the version word in two 16-bit halves). The
// record ends with its struct, as the next record's first 12 bytes are the
// texture's empty extension; an extension with content is written along.
// A texture whose picture is as it was read (storedpicture) and written for
// the version it was stored under is written as it was stored, with only
// the fields edited since replaced: its name, its alpha name (where it was
// given, or Rename alphas asks for it) and the words of its alpha flag. Any
// other is written by the rules of its target, keeping the filter word the
// file gave it and, while its picture is unchanged, its mip levels (each
// uncompressed level in the depth its first level is written in).
// `xboxnatives` writes Xbox natives for a version word that names no game
// target (a console dictionary under its own word).
// A bitmap that is not 8, 16 or 32-bit, or larger than 4096 pixels a side,
// or a compression other than DXT1, DXT3 and DXT5, raises texts::Error and
// writes nothing.
void writetexturenative(const Ttxdimagepack& texture, stream::MemoryStream& stream, std::uint16_t count,
                        std::uint32_t version, bool xboxnatives = false);
// The same for the target of `rwversion`.
void writetexturenative(const Ttxdimagepack& texture, stream::MemoryStream& stream, std::uint16_t count);

// The texture-native chunk of the texture as a dictionary holds it: from its
// chunk header to the end of its extension chunk, by the rules above, handed
// to `sink` piece by piece: the stored native, the picture's rows and the mip
// levels go on from where the record holds them, never copied first. A
// texture the writer refuses hands on nothing.
void writetexturechunk(const Ttxdimagepack& texture, stream::ByteSink& sink, std::uint32_t version,
                       bool xboxnatives);

// Makes a compressed record uncompressed: its decoded 32-bit picture, and
// the stored mip levels of its unchanged data decoded the same way, become
// what its native holds, so that the levels are written with the picture
// until the picture changes. Names, alpha flag, filter word and extension
// stay as they are. An uncompressed record is left as it is.
void decodewithlevels(Ttxdimagepack& texture);

// True for the version words of the four game targets.
bool namesgametarget(std::uint32_t version);
// True when textures for `version` are written as Xbox natives.
bool writesxbox(std::uint32_t version, bool xboxnatives);

}  // namespace txd
