#include "texeditor/txd/texture_native.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dxt/dxt.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/texture_native_header.h"
#include "texeditor/txd/texture_rows.h"
#include "texeditor/txd/window_hooks.h"

namespace txd {
namespace {

using bitmap::PixelFormat;

// San Andreas natives store the Direct3D format of compressed textures in
// the alpha word.
constexpr std::uint32_t kAlphaWordDxt1 = 0x31545844;  // "DXT1"
constexpr std::uint32_t kAlphaWordDxt2 = 0x32545844;  // "DXT2"
constexpr std::uint32_t kAlphaWordDxt3 = 0x33545844;  // "DXT3"
constexpr std::uint32_t kAlphaWordDxt4 = 0x34545844;  // "DXT4"
constexpr std::uint32_t kAlphaWordDxt5 = 0x35545844;  // "DXT5"
constexpr std::size_t kPaletteBytes = 1024;
// A raster format with this flag has a 4-bit palette: 32 entries of which
// the indices use the first 16, stored before the data like the 256 of an
// 8-bit palette.
constexpr std::uint32_t kRasterPal4 = 0x4000;
constexpr std::size_t kPalette4Bytes = 128;
// No level of a real texture holds more than 4096 x 4096 pixels of 4 bytes.
constexpr std::uint64_t kMaxLevelBytes = std::uint64_t{kMaxTextureSide} * kMaxTextureSide * 4;

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
  throw texts::Error("The texture \"" + name + "\" cannot be read: " + why);
}

[[noreturn]] void refuseShort(const std::string& name, const TTextureNativeHeader& h) {
  refuse(name, "its pixel data is shorter than its size " + std::to_string(h.width) + " x " +
                   std::to_string(h.height) + " needs.");
}

std::uint32_t readDataSize(stream::MemoryStream& s) {
  std::uint8_t b[4] = {};
  s.read(b, std::min<std::size_t>(4, s.remaining()));
  return stream::loadU32(b);
}

// Passes over `levels` further mip levels of a 32-bit size and that many
// bytes each, stopping at the end of the stream.
void skipLevels(stream::MemoryStream& s, int levels) {
  for (int i = 0; i < levels && s.remaining() >= 4; ++i) {
    const std::uint32_t size = s.readU32();
    s.skip(std::min<std::size_t>(size, s.remaining()));
  }
}

// What a stored compression code names: the Direct3D 8 codes 1 to 5 (DXT2
// and DXT4 have the blocks of DXT3 and DXT5) and the Xbox codes 0x0C DXT1,
// 0x0E DXT2/DXT3 and 0x0F DXT4/DXT5. Xbox textures keep all their levels in
// one data block. Codes of no known kind are read as the Xbox's DXT3.
struct Compression {
  std::uint8_t kind;  // 0, 1, 3 or 5
  bool levelsInside;
};

Compression compressionOfCode(std::uint8_t code) {
  switch (code) {
    case 0: return {0, false};
    case 1: return {1, false};
    case 2:
    case 3: return {3, false};
    case 4:
    case 5: return {5, false};
    case 0x0C: return {1, true};
    case 0x0F: return {5, true};
    default: return {3, true};
  }
}

void readCompressed(Ttxdimagepack& texture, stream::MemoryStream& s, TTextureNativeHeader& h,
                    Compression compression, std::uint32_t alphaUsed, std::uint32_t dataSize,
                    const std::string& name, const std::string& alphaName) {
  // The data must hold the first level whole: the picture is never larger
  // than eight times the data the file holds for it.
  if (dataSize > s.remaining()) refuse(name, "its pixel data runs past the end of the file.");
  if (dataSize < dxt::storageSize(h.width, h.height, compression.kind)) refuseShort(name, h);

  if (setprogresslabel) {
    const char* text = "error";
    dxt::about(&text, 1);
    setprogresslabel(text);
  }
  runprocessmessages();

  std::vector<std::uint8_t> data(dataSize);
  s.read(data.data(), dataSize);
  if (compression.levelsInside) h.mipmaps = 0;
  if (h.mipmaps > 1) skipLevels(s, h.mipmaps - 1);

  // libdxt decodes straight into the 32-bit bitmap, whose rows lie back to
  // back; data larger than the picture (a 1 x 1 texture stores a whole
  // block, an Xbox texture all its levels) is read only as far as the
  // picture needs.
  bitmap::Bitmap picture(h.width, h.height, PixelFormat::Bit32);
  const std::uint8_t alpha = static_cast<std::uint8_t>(alphaUsed);
  dxt::decompressImage(data.data(), data.size(), h.width, h.height, compression.kind, alpha != 0,
                       picture.bits().data());

  texture.bitmap = std::move(picture);
  texture.layout16 = Layout16::ByAlpha;
  texture.dxtdata = stream::MemoryStream(std::move(data));
  texture.texturename = name;
  texture.alphaname = alphaName;
  texture.hasalpha = alpha;
  texture.mipmapcount = h.mipmaps;
  texture.rasterformat = h.image_flags;
  texture.dxt = compression.kind;
}

void readUncompressed(Ttxdimagepack& texture, stream::MemoryStream& s, const TTextureNativeHeader& h,
                      std::uint32_t alphaUsed, std::uint32_t& dataSize, const std::string& name,
                      const std::string& alphaName) {
  const int bits = h.BitsPerPixel;
  // A 4-bit palette texture holds one index a byte and is held as an 8-bit
  // texture; its stored depth is 4 or 8.
  const bool pal4 = (h.image_flags & kRasterPal4) != 0 && (bits == 4 || bits == 8);
  if (bits != 8 && bits != 16 && bits != 32 && !pal4)
    refuse(name, "its bit depth " + std::to_string(bits) + " is not 8, 16 or 32.");
  // Everything is checked before the record changes, so a refused texture
  // leaves it as it was.
  const std::size_t paletteBytes = pal4 ? kPalette4Bytes : bits == 8 ? kPaletteBytes : 0;
  const std::size_t rowBytes = pal4 ? h.width : std::size_t{h.width} * (bits / 8);
  const std::size_t pixelBytes = rowBytes * h.height;
  std::size_t available = s.remaining();
  if (paletteBytes != 0) {
    if (available < paletteBytes + 4)
      refuse(name, "its palette runs past the end of the file.");
    dataSize = stream::loadU32(s.data().data() + s.position() + paletteBytes);
    available -= paletteBytes + 4;
  }
  if (pixelBytes > available || dataSize > available || dataSize > kMaxLevelBytes)
    refuse(name, "its pixel data runs past the end of the file.");
  if (pal4 && dataSize < pixelBytes) refuseShort(name, h);

  texture.texturename = name;
  texture.alphaname = alphaName;
  texture.hasalpha = static_cast<std::uint8_t>(alphaUsed);
  texture.mipmapcount = h.mipmaps;
  texture.dxt = 0;
  const PixelFormat format = paletteBytes != 0 ? PixelFormat::Bit8 : bits == 16 ? PixelFormat::Bit16 : PixelFormat::Bit32;
  texture.layout16 = bits == 16 ? layoutofrasterformat(h.image_flags) : Layout16::ByAlpha;
  texture.bitmap = bitmap::Bitmap(h.width, h.height, format);
  if (paletteBytes != 0) {
    // The entries a 4-bit palette does not store are black and transparent.
    texture.palette.fill(0);
    s.read(texture.palette.data(), paletteBytes);
    s.skip(4);  // data_size, taken above
  }
  readrows(s, texture.bitmap, rowBytes);
  if (pal4) s.skip(dataSize - pixelBytes);
  if (h.mipmaps > 1) skipLevels(s, h.mipmaps - 1);
}

}  // namespace

void readtexturenative(Ttxdimagepack& texture, stream::MemoryStream& s) {
  std::uint8_t raw[TTextureNativeHeader::kSize] = {};
  s.read(raw, std::min(sizeof raw, s.remaining()));
  const TTextureNativeHeader stored = TTextureNativeHeader::load(raw);
  TTextureNativeHeader h = stored;

  std::uint32_t alphaUsed = h.alpha_used;
  switch (alphaUsed) {
    case kAlphaWordDxt1:
      h.dxtcompression = 1;
      alphaUsed = stored.dxtcompression == 9 ? 1 : 0;
      break;
    case kAlphaWordDxt2:
    case kAlphaWordDxt3:
      h.dxtcompression = 3;
      alphaUsed = 1;
      break;
    case kAlphaWordDxt4:
    case kAlphaWordDxt5:
      h.dxtcompression = 5;
      alphaUsed = 1;
      break;
    default: break;
  }
  if (alphaUsed == 0x15) {
    h.dxtcompression = 0;
    alphaUsed = 1;
  } else if (alphaUsed == 0x16) {
    h.dxtcompression = 0;
    alphaUsed = 0;
  }
  if (alphaUsed > 0x7FFF) {
    // Other four-letter words: read as DXT1 without alpha.
    h.dxtcompression = 1;
    alphaUsed = 0;
  }
  const Compression compression = compressionOfCode(h.dxtcompression);
  // Palette textures keep their data size behind the palette.
  std::uint32_t dataSize = 0;
  const bool palette = compression.kind == 0 && (h.BitsPerPixel == 8 || (h.image_flags & kRasterPal4) != 0);
  if (!palette) dataSize = readDataSize(s);

  const std::string name = fieldText(h.name);
  // A texture with alpha always takes the derived alpha name.
  if (isbitset(alphaUsed, 0)) setFieldText(h.alpha, makealphaname(name));
  const std::string alphaName = fieldText(h.alpha);

  if (h.width > kMaxTextureSide || h.height > kMaxTextureSide)
    refuse(name, "its size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                     " is larger than 4096 x 4096.");

  if (compression.kind != 0) {
    readCompressed(texture, s, h, compression, alphaUsed, dataSize, name, alphaName);
  } else {
    readUncompressed(texture, s, h, alphaUsed, dataSize, name, alphaName);
  }
  texture.alphaused = stored.alpha_used;

  if (showheaders) showheaderdump(stored, dataSize);
}

namespace {

// BitsPerPixel, special and image_flags of an uncompressed texture.
struct FormatWords {
  std::uint8_t bits;
  std::uint32_t special;
  std::uint32_t flagsWithAlpha;
  std::uint32_t flagsWithout;
};

FormatWords formatWords(const Ttxdimagepack& texture) {
  switch (texture.bitmap.pixelFormat()) {
    case PixelFormat::Bit8: return {8, 0x1102, 0x2500, 0x2600};
    case PixelFormat::Bit16: return {16, 0x1106, 0x300, 0x200};
    // Device and custom pictures are held as 32-bit B,G,R,A too.
    case PixelFormat::Bit32:
    case PixelFormat::Device:
    case PixelFormat::Custom: return {32, 0, 0x500, 0x600};
    default:
      throw texts::Error("The texture \"" + texture.texturename + "\" cannot be written: its picture has " +
                         std::to_string(texture.bitmap.bitsPerPixel()) +
                         " bits per pixel; textures hold 8, 16 or 32.");
  }
}

}  // namespace

void writetexturenative(const Ttxdimagepack& texture, stream::MemoryStream& s, std::uint16_t count,
                        std::uint32_t version) {
  const bitmap::Bitmap& picture = texture.bitmap;
  if (picture.width() > kMaxTextureSide || picture.height() > kMaxTextureSide)
    throw texts::Error("The texture \"" + texture.texturename + "\" cannot be written: its size " +
                       std::to_string(picture.width()) + " x " + std::to_string(picture.height()) +
                       " is larger than 4096 x 4096.");
  const bool compressed = texture.dxt != 0;
  // Data is never stored under a kind it is not.
  if (compressed && texture.dxt != 1 && texture.dxt != 3 && texture.dxt != 5)
    throw texts::Error("The texture \"" + texture.texturename + "\" cannot be written: its compression " +
                       std::to_string(texture.dxt) + " is not DXT1, DXT3 or DXT5.");
  FormatWords words = compressed ? FormatWords{16, 0, 0, 0} : formatWords(texture);
  if (!compressed && words.bits == 16) {
    // 16-bit words are labelled with the layout they are in.
    words.flagsWithAlpha = words.flagsWithout = static_cast<std::uint32_t>(wordlayout(texture)) << 8;
  }
  const bool alphaIsOne = texture.hasalpha == 1;

  TTextureNativeHeader h;
  setFieldText(h.name, texture.texturename);
  setFieldText(h.alpha, texture.alphaname);
  // 0x15 and 0x16 would read back as San Andreas words that make the texture
  // uncompressed: those flags are stored as the alpha they stand for.
  h.alpha_used = texture.hasalpha == 0x15 ? 1 : texture.hasalpha == 0x16 ? 0 : texture.hasalpha;
  h.mipmaps = 1;
  h.dxtcompression = texture.dxt;
  h.width = static_cast<std::uint16_t>(picture.width());
  h.height = static_cast<std::uint16_t>(picture.height());
  h.BitsPerPixel = compressed ? 16 : words.bits;
  h.special = words.special;
  h.image_flags = alphaIsOne ? words.flagsWithAlpha : words.flagsWithout;
  if (count != 0) {
    h.RwTxdExt = 4;
    h.RWVersion = version;
    h.texturecount = count;
    h.dummy = 0;
  } else {
    h.RwTxdExt = 3;
    h.RWVersion = 0;
    h.texturecount = static_cast<std::uint16_t>(version);
    h.dummy = static_cast<std::uint16_t>(version >> 16);
  }
  h.split = 0x15;
  h.RWVersiona = version;
  h.TxdStruct = 1;
  h.RWVersionb = version;
  h.TXDVersion = 8;
  h.set_to_4 = 4;

  std::uint8_t raw[TTextureNativeHeader::kSize + 4] = {};
  if (!compressed) {
    const std::size_t rowBytes = std::size_t{h.width} * (h.BitsPerPixel / 8);
    const auto dataSize = static_cast<std::uint32_t>(rowBytes * h.height);
    const std::uint32_t palette = h.BitsPerPixel == 8 ? kPaletteBytes : 0;
    h.SizeOfTextureNative = dataSize + 116 + palette;
    h.SizeOfTxdStruct = dataSize + 92 + palette;
    if (version == kVersionSanAndreas) {
      h.TXDVersion = 9;
      h.special = 0x1101;
      h.alpha_used = alphaIsOne ? 0x15 : 0x16;
      h.dxtcompression = alphaIsOne ? 1 : 0;
    } else {
      h.dxtcompression = 0;
    }
    h.store(raw);
    s.write(raw, TTextureNativeHeader::kSize);
    if (palette != 0) s.write(texture.palette.data(), kPaletteBytes);
    s.writeU32(dataSize);
    writerows(s, picture, rowBytes);
    return;
  }

  const std::vector<std::uint8_t>& data = texture.dxtdata.data();
  const auto dataSize = static_cast<std::uint32_t>(data.size());
  h.SizeOfTextureNative = dataSize + 116;
  h.SizeOfTxdStruct = dataSize + 92;
  // DXT5 shares the rows of DXT3, whose blocks have the same shape.
  const bool dxt1 = texture.dxt == 1;
  if (version == kVersionSanAndreas) {
    h.TXDVersion = 9;
    h.special = 0x1101;
    h.image_flags = dxt1 ? 0x200 : 0x300;
    h.alpha_used = dxt1 ? kAlphaWordDxt1 : texture.dxt == 3 ? kAlphaWordDxt3 : kAlphaWordDxt5;
    // The flag byte: bit 3 marks compressed data, bit 0 alpha.
    h.dxtcompression = texture.hasalpha != 0 ? 9 : 8;
    if (alphaIsOne) std::copy(sadxtalphafill.begin(), sadxtalphafill.end(), h.alpha.begin());
    else h.alpha.fill(0);
  } else if (version == kVersionVCXbox) {
    h.BitsPerPixel = 32;
    h.TXDVersion = 5;
    h.special = 0x1102;
    h.image_flags = alphaIsOne ? 0x500 : 0x600;
    // The console's codes: 0x0E is DXT3 (0x0F would be read as DXT5).
    h.dxtcompression = dxt1 ? 0x0C : texture.dxt == 3 ? 0x0E : 0x0F;
  } else {
    h.special = dxt1 ? 0x1102 : 0x1106;
    h.image_flags = dxt1 ? 0x100 : (alphaIsOne ? 0x300 : 0);
    h.dxtcompression = texture.dxt;
  }
  h.store(raw);
  stream::storeU32(raw + TTextureNativeHeader::kSize, dataSize);
  s.write(raw, sizeof raw);
  s.write(data.data(), data.size());
}

void writetexturenative(const Ttxdimagepack& texture, stream::MemoryStream& s, std::uint16_t count) {
  writetexturenative(texture, s, count, rwversion);
}

}  // namespace txd
