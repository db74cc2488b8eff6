#include "texeditor/txd/texture_native.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/dxt/dxt.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/native_sinks.h"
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
// A raster format with this flag has an 8-bit palette of 256 entries.
constexpr std::uint32_t kRasterPal8 = 0x2000;
// The raster format of 8-bit luminance, read as grey.
constexpr std::uint32_t kRasterLum8 = 0x700;
// The mip-level flags of a raster format (mipmapped, generated levels).
constexpr std::uint32_t kRasterMipFlags = 0x9000;
// San Andreas natives: the flag byte's bits for alpha and compressed data,
// and the Direct3D format words of 32-bit pixels with and without alpha.
constexpr std::uint8_t kFlagAlpha = 0x01;
constexpr std::uint8_t kFlagCompressed = 0x08;
constexpr std::uint32_t kFormatA8R8G8B8 = 0x15;
constexpr std::uint32_t kFormatX8R8G8B8 = 0x16;
constexpr std::uint32_t kPlatformSanAndreas = 9;
constexpr std::uint32_t kPlatformXbox = 5;
constexpr std::uint32_t kExtensionChunk = 3;
constexpr std::uint32_t kNativeChunk = 0x15;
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

// True when an extension chunk begins at `at` and ends at `chunkEnd`, the end
// of the native chunk, inside the file: the chunk sizes hold together.
bool extensionat(std::span<const std::uint8_t> d, std::uint64_t at, std::uint64_t chunkEnd) {
  return at + 12 <= chunkEnd && chunkEnd <= d.size() && stream::loadU32(d.data() + at) == kExtensionChunk &&
         at + 12 + stream::loadU32(d.data() + at + 4) == chunkEnd;
}

// Where the struct of the native at `native` ends by its chunk sizes, when
// they hold together; 0 when they do not.
std::uint64_t sizedstructend(std::span<const std::uint8_t> d, std::size_t native, const TTextureNativeHeader& h) {
  const std::uint64_t end = std::uint64_t{native} + 24 + h.SizeOfTxdStruct;
  return extensionat(d, end, std::uint64_t{native} + 12 + h.SizeOfTextureNative) ? end : 0;
}

// Passes over `levels` further mip levels of a 32-bit size and that many
// bytes each; gives where each level's bytes lie in the stream. Where the
// chunk sizes say where the native's struct ends (`structEnd`, else 0), the
// levels end there, however many the count says: what lies behind belongs
// to other chunks. Without that, they stop at the end of the stream.
std::vector<StoredSpan> skipLevels(stream::MemoryStream& s, int levels, std::uint64_t structEnd) {
  const bool sized = structEnd != 0 && structEnd >= s.position();
  const std::size_t end = sized ? static_cast<std::size_t>(structEnd) : s.size();
  std::vector<StoredSpan> spans;
  for (int i = 0; i < levels && end - s.position() >= 4; ++i) {
    const std::uint32_t size = s.readU32();
    const std::size_t left = end - s.position();
    // A level the struct does not hold whole is none of the texture's.
    if (sized && size > left) break;
    const std::size_t n = std::min<std::size_t>(size, left);
    spans.push_back({s.position(), n});
    s.skip(n);
  }
  return spans;
}

// Where the reader found the pixel data and the further levels in the stream.
struct ReadSpans {
  StoredSpan data;
  std::vector<StoredSpan> levels;
  std::size_t rowbytes = 0;
};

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
                    const std::string& name, const std::string& alphaName, std::uint64_t structEnd,
                    ReadSpans& spans, const std::shared_ptr<const void>& owner) {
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

  // Decoded where the stream holds it.
  const std::span<const std::uint8_t> data = s.bytes().subspan(s.position(), dataSize);
  spans.data = {s.position(), dataSize};
  s.skip(dataSize);
  if (compression.levelsInside) h.mipmaps = 0;
  if (h.mipmaps > 1) spans.levels = skipLevels(s, h.mipmaps - 1, structEnd);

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
  // With an owner of the stream's bytes the data is read where it is, not
  // kept a second time.
  texture.dxtdata = owner ? stream::MemoryStream::borrowing(owner, data) : stream::MemoryStream(data);
  texture.texturename = name;
  texture.alphaname = alphaName;
  texture.hasalpha = alpha;
  texture.mipmapcount = h.mipmaps;
  texture.rasterformat = h.image_flags;
  texture.dxt = compression.kind;
}

// 8-bit luminance: one grey level a byte and no palette stored.
bool isluminance(const TTextureNativeHeader& h) {
  return h.BitsPerPixel == 8 && (h.image_flags & (kRasterPal4 | kRasterPal8)) == 0 &&
         (h.image_flags & 0xF00) == kRasterLum8;
}

void readUncompressed(Ttxdimagepack& texture, stream::MemoryStream& s, const TTextureNativeHeader& h,
                      std::uint32_t alphaUsed, std::uint32_t& dataSize, const std::string& name,
                      const std::string& alphaName, std::uint64_t structEnd, ReadSpans& spans) {
  const int bits = h.BitsPerPixel;
  const bool luminance = isluminance(h);
  // A 4-bit palette texture holds one index a byte and is held as an 8-bit
  // texture; its stored depth is 4 or 8.
  const bool pal4 = (h.image_flags & kRasterPal4) != 0 && (bits == 4 || bits == 8);
  if (bits != 8 && bits != 16 && bits != 32 && !pal4)
    refuse(name, "its bit depth " + std::to_string(bits) + " is not 8, 16 or 32.");
  // Everything is checked before the record changes, so a refused texture
  // leaves it as it was.
  const std::size_t paletteBytes = pal4 ? kPalette4Bytes : bits == 8 && !luminance ? kPaletteBytes : 0;
  const std::size_t rowBytes = pal4 ? h.width : std::size_t{h.width} * (bits / 8);
  const std::size_t pixelBytes = rowBytes * h.height;
  std::size_t available = s.remaining();
  if (paletteBytes != 0) {
    if (available < paletteBytes + 4)
      refuse(name, "its palette runs past the end of the file.");
    dataSize = stream::loadU32(s.bytes().data() + s.position() + paletteBytes);
    available -= paletteBytes + 4;
  }
  // The rows are read by the picture's size; the data size counts only
  // where the reader passes over data behind the rows (4-bit palettes), so
  // a texture reads the same wherever in the file it stands.
  if (pixelBytes > available || (pal4 && dataSize > available) || dataSize > kMaxLevelBytes)
    refuse(name, "its pixel data runs past the end of the file.");
  if (pal4 && dataSize < pixelBytes) refuseShort(name, h);

  texture.texturename = name;
  texture.alphaname = alphaName;
  texture.hasalpha = static_cast<std::uint8_t>(alphaUsed);
  texture.mipmapcount = h.mipmaps;
  texture.dxt = 0;
  const PixelFormat format =
      paletteBytes != 0 || luminance ? PixelFormat::Bit8 : bits == 16 ? PixelFormat::Bit16 : PixelFormat::Bit32;
  texture.layout16 = bits == 16 ? layoutofrasterformat(h.image_flags) : Layout16::ByAlpha;
  texture.bitmap = bitmap::Bitmap(h.width, h.height, format);
  if (paletteBytes != 0) {
    // The entries a 4-bit palette does not store are black and transparent.
    texture.palette.fill(0);
    s.read(texture.palette.data(), paletteBytes);
    s.skip(4);  // data_size, taken above
  } else if (luminance) {
    // Grey levels are held as palette indices into a grey ramp.
    for (std::size_t i = 0; i < 256; ++i) {
      std::fill_n(texture.palette.begin() + static_cast<std::ptrdiff_t>(i * 4), 3, static_cast<std::uint8_t>(i));
      texture.palette[i * 4 + 3] = 255;
    }
  }
  spans.data = {s.position(), pixelBytes};
  spans.rowbytes = rowBytes;
  readrows(s, texture.bitmap, rowBytes);
  if (pal4) s.skip(dataSize - pixelBytes);
  if (h.mipmaps > 1) spans.levels = skipLevels(s, h.mipmaps - 1, structEnd);
}

// The texture's stored native: the bytes from its chunk header at `native`
// to the end of its struct, and its extension when the chunk sizes say where
// they are. Gives the stream position the next record begins at: 12 bytes
// before the end of the native chunk, where a dictionary's next native or
// its own extension follows; without sizes that hold together, the end of
// the data read, as if the extension were empty. With an owner of the
// stream's bytes the record points into them; without, it copies its native.
std::size_t keepstored(Ttxdimagepack& texture, const stream::MemoryStream& s, std::size_t native,
                       std::size_t structEnd, const TTextureNativeHeader& stored, ReadSpans spans,
                       const std::shared_ptr<const void>& owner) {
  const std::span<const std::uint8_t> d = s.bytes();
  StoredNative kept;
  std::size_t next = structEnd;
  const std::uint64_t chunkEnd = std::uint64_t{native} + 12 + stored.SizeOfTextureNative;
  auto extensionAt = [&](std::uint64_t at) { return at >= structEnd && extensionat(d, at, chunkEnd); };
  std::uint64_t bySize = std::uint64_t{native} + 24 + stored.SizeOfTxdStruct;
  std::uint64_t end = extensionAt(bySize) ? bySize : extensionAt(structEnd) ? structEnd : 0;
  if (end != 0) {
    kept.whole = true;
    kept.paddedstruct = end > structEnd;
    std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(end), 12, kept.extensionheader.begin());
    kept.extension.assign(d.begin() + static_cast<std::ptrdiff_t>(end + 12),
                          d.begin() + static_cast<std::ptrdiff_t>(chunkEnd));
    next = static_cast<std::size_t>(chunkEnd - 12);
  } else {
    end = structEnd;
  }
  if (native >= end || end > d.size()) return next;
  const std::span<const std::uint8_t> nativeBytes(d.data() + native, end - native);
  kept.bytes = owner ? SharedBytes(owner, nativeBytes.data(), nativeBytes.size()) : SharedBytes::copyof(nativeBytes);
  kept.version = stored.RWVersiona;
  kept.platform = stored.TXDVersion;
  kept.filter = stored.special;
  kept.rasterformat = stored.image_flags;
  kept.mipmaps = stored.mipmaps;
  spans.data.offset -= native;
  kept.data = spans.data;
  for (StoredSpan& level : spans.levels) level.offset -= native;
  kept.levels = std::move(spans.levels);
  kept.rowbytes = spans.rowbytes;
  kept.texturename = texture.texturename;
  kept.alphaname = texture.alphaname;
  kept.hasalpha = texture.hasalpha;
  kept.dxt = texture.dxt;
  kept.layout16 = texture.layout16;
  kept.format = texture.bitmap.pixelFormat();
  kept.width = texture.bitmap.width();
  kept.height = texture.bitmap.height();
  kept.palette = texture.palette;
  texture.stored = std::move(kept);
  return next;
}

}  // namespace

void readtexturenative(Ttxdimagepack& texture, stream::MemoryStream& s) { readtexturenative(texture, s, nullptr); }

void readtexturenative(Ttxdimagepack& texture, stream::MemoryStream& s, const std::shared_ptr<const void>& owner) {
  const std::size_t start = s.position();
  // A header cut short would read as zeros: nothing of it can be trusted.
  if (s.remaining() < TTextureNativeHeader::kSize) throw texts::Error("The file ends inside the header of a texture.");
  std::uint8_t raw[TTextureNativeHeader::kSize] = {};
  s.read(raw, sizeof raw);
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
    default:
      // San Andreas stores the Direct3D format here and says in the flag
      // byte whether the data is compressed and whether it has alpha.
      if (h.TXDVersion == kPlatformSanAndreas && alphaUsed != kFormatA8R8G8B8 && alphaUsed != kFormatX8R8G8B8) {
        h.dxtcompression = (stored.dxtcompression & kFlagCompressed) != 0 ? 1 : 0;
        alphaUsed = stored.dxtcompression & kFlagAlpha;
      }
      break;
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
  const bool palette =
      compression.kind == 0 && ((h.BitsPerPixel == 8 && !isluminance(h)) || (h.image_flags & kRasterPal4) != 0);
  if (!palette) dataSize = readDataSize(s);

  const std::string name = fieldText(h.name);
  // A texture with alpha always takes the derived alpha name.
  if (isbitset(alphaUsed, 0)) setFieldText(h.alpha, makealphaname(name));
  const std::string alphaName = fieldText(h.alpha);

  if (h.width > kMaxTextureSide || h.height > kMaxTextureSide)
    refuse(name, "its size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                     " is larger than 4096 x 4096.");

  const std::uint64_t structEnd = sizedstructend(s.bytes(), start + 12, stored);
  ReadSpans spans;
  if (compression.kind != 0) {
    readCompressed(texture, s, h, compression, alphaUsed, dataSize, name, alphaName, structEnd, spans, owner);
  } else {
    readUncompressed(texture, s, h, alphaUsed, dataSize, name, alphaName, structEnd, spans);
  }
  texture.alphaused = stored.alpha_used;
  texture.following.clear();
  texture.stored = StoredNative{};
  s.seek(keepstored(texture, s, start + 12, s.position(), stored, std::move(spans), owner));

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

// The data written for a texture and its further mip levels. The levels the
// file stored go along while the picture is what the file stored, in the
// layout of the target: Direct3D 8 and San Andreas keep each level behind
// the first with its size, Xbox keeps compressed levels in one block.
struct Levels {
  // Compressed: the first level (Xbox: the block), where the record holds it.
  std::span<const std::uint8_t> first;
  // An Xbox block gathered from a native that stored its levels apart.
  std::vector<std::uint8_t> block;
  bool gathered = false;
  std::vector<std::span<const std::uint8_t>> further;  // into the stored native
  std::uint8_t mipmaps = 1;

  std::span<const std::uint8_t> data() const { return gathered ? std::span<const std::uint8_t>(block) : first; }
};

Levels compressedlevels(const Ttxdimagepack& texture, bool xbox) {
  Levels out;
  // Read where the data is: asking for the stream's vector would make a
  // borrowed stream copy the file's bytes into the record for good.
  const std::span<const std::uint8_t> data = texture.dxtdata.bytes();
  out.first = data;
  if (!dxtdataunchanged(texture)) return out;
  const StoredNative& stored = texture.stored;
  if (stored.platform != kPlatformXbox) {
    if (xbox && !stored.levels.empty()) {
      out.gathered = true;
      out.block.assign(data.begin(), data.end());
    }
    for (const StoredSpan& level : stored.levels) {
      const std::uint8_t* p = stored.at(level);
      if (xbox) out.block.insert(out.block.end(), p, p + level.size);
      else out.further.emplace_back(p, level.size);
    }
    out.mipmaps = static_cast<std::uint8_t>(1 + stored.levels.size());
    return out;
  }
  if (xbox) {
    out.mipmaps = std::max<std::uint8_t>(stored.mipmaps, 1);
    return out;
  }
  // From the Xbox block: the first level, then each smaller level as far as
  // the block holds it whole.
  int w = texture.bitmap.width(), h = texture.bitmap.height();
  const std::span<const std::uint8_t> block(stored.at(stored.data), stored.data.size);
  std::size_t at = std::min(dxt::storageSize(w, h, texture.dxt), block.size());
  out.first = data.first(std::min(at, data.size()));
  for (int level = 1; level < stored.mipmaps && (w > 1 || h > 1); ++level) {
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    const std::size_t size = dxt::storageSize(w, h, texture.dxt);
    if (block.size() - at < size) break;
    out.further.push_back(block.subspan(at, size));
    at += size;
  }
  out.mipmaps = static_cast<std::uint8_t>(1 + out.further.size());
  return out;
}

// The further mip levels of an uncompressed picture that is what the file
// stored, written the way its first level is: the rows of each level in the
// depth of the picture. The stored levels hold their pixels in that depth
// already (4-bit palettes keep one index a byte, luminance one grey level a
// byte, as the first level), so each is its first w x h x bytes; a level
// shorter than that ends the levels.
Levels uncompressedlevels(const Ttxdimagepack& texture, std::size_t bytesPerPixel) {
  Levels out;
  if (!storedpicture(texture)) return out;
  const StoredNative& stored = texture.stored;
  std::size_t w = static_cast<std::size_t>(stored.width), h = static_cast<std::size_t>(stored.height);
  for (const StoredSpan& level : stored.levels) {
    w = std::max<std::size_t>(w / 2, 1);
    h = std::max<std::size_t>(h / 2, 1);
    const std::size_t size = w * h * bytesPerPixel;
    if (level.size < size) break;
    out.further.emplace_back(stored.at(level), size);
  }
  out.mipmaps = static_cast<std::uint8_t>(1 + out.further.size());
  return out;
}

// The record's header fields (bytes 0 to 123) and what follows them, for a
// texture written anew: made in the program, changed, or written for a game
// it was not read from. What the file stored and no command changed goes
// along: the filter word, the mip levels of an unchanged picture.
struct FreshNative {
  TTextureNativeHeader header;
  const std::array<std::uint8_t, 1024>* palette = nullptr;
  std::size_t rowBytes = 0;  // uncompressed: the rows of the bitmap
  Levels levels;             // compressed: the data; both: the further levels
};

// `decoded`, where not empty, are the further levels of an uncompressed
// 32-bit picture in place of those the stored native gives.
FreshNative freshnative(const Ttxdimagepack& texture, std::uint32_t version, bool xbox,
                        const std::vector<std::vector<std::uint8_t>>& decoded = {}) {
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
  const bool sanandreas = version == kVersionSanAndreas;

  FreshNative out;
  TTextureNativeHeader& h = out.header;
  setFieldText(h.name, texture.texturename);
  setFieldText(h.alpha, texture.alphaname);
  // 0x15 and 0x16 would read back as San Andreas words that make the texture
  // uncompressed: those flags are stored as the alpha they stand for.
  h.alpha_used = texture.hasalpha == 0x15 ? 1 : texture.hasalpha == 0x16 ? 0 : texture.hasalpha;
  h.dxtcompression = texture.dxt;
  h.width = static_cast<std::uint16_t>(picture.width());
  h.height = static_cast<std::uint16_t>(picture.height());
  h.BitsPerPixel = compressed ? 16 : words.bits;
  h.special = words.special;
  h.image_flags = alphaIsOne ? words.flagsWithAlpha : words.flagsWithout;
  h.split = kNativeChunk;
  h.RWVersiona = version;
  h.TxdStruct = 1;
  h.RWVersionb = version;
  h.TXDVersion = 8;
  h.set_to_4 = 4;

  std::uint32_t dataSize = 0;
  std::uint32_t palette = 0;
  if (!compressed) {
    out.rowBytes = std::size_t{h.width} * (h.BitsPerPixel / 8);
    dataSize = static_cast<std::uint32_t>(out.rowBytes * h.height);
    palette = h.BitsPerPixel == 8 ? kPaletteBytes : 0;
    if (palette != 0) out.palette = &texture.palette;
    out.levels = uncompressedlevels(texture, h.BitsPerPixel / 8);
    if (!decoded.empty()) {
      out.levels.further.assign(decoded.begin(), decoded.end());
      out.levels.mipmaps = static_cast<std::uint8_t>(1 + decoded.size());
    }
    if (sanandreas) {
      h.TXDVersion = kPlatformSanAndreas;
      h.special = 0x1101;
      h.alpha_used = alphaIsOne ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
      h.dxtcompression = alphaIsOne ? 1 : 0;
    } else {
      h.dxtcompression = 0;
    }
  } else {
    // DXT5 shares the rows of DXT3, whose blocks have the same shape.
    const bool dxt1 = texture.dxt == 1;
    out.levels = compressedlevels(texture, xbox);
    dataSize = static_cast<std::uint32_t>(out.levels.data().size());
    if (sanandreas) {
      h.TXDVersion = kPlatformSanAndreas;
      h.special = 0x1101;
      // 1555 for DXT1 with alpha, as the games' own files have it: readers
      // that take alpha from the raster format show it so.
      h.image_flags = dxt1 ? (alphaIsOne ? 0x100 : 0x200) : 0x300;
      h.alpha_used = dxt1 ? kAlphaWordDxt1 : texture.dxt == 3 ? kAlphaWordDxt3 : kAlphaWordDxt5;
      // The flag byte: bit 3 marks compressed data, bit 0 alpha.
      h.dxtcompression = kFlagCompressed | (texture.hasalpha != 0 ? kFlagAlpha : 0);
      if (alphaIsOne) std::copy(sadxtalphafill.begin(), sadxtalphafill.end(), h.alpha.begin());
      else h.alpha.fill(0);
    } else if (xbox) {
      h.BitsPerPixel = 32;
      h.TXDVersion = kPlatformXbox;
      h.special = 0x1102;
      h.image_flags = alphaIsOne ? 0x500 : 0x600;
      // The console's codes: 0x0E is DXT3 (0x0F would be read as DXT5).
      h.dxtcompression = dxt1 ? 0x0C : texture.dxt == 3 ? 0x0E : 0x0F;
    } else {
      h.special = dxt1 ? 0x1102 : 0x1106;
      h.image_flags = dxt1 ? 0x100 : (alphaIsOne ? 0x300 : 0);
      h.dxtcompression = texture.dxt;
    }
  }
  h.mipmaps = out.levels.mipmaps;
  if (h.mipmaps > 1) h.image_flags |= texture.stored.rasterformat & kRasterMipFlags;
  std::uint32_t levelBytes = 0;
  for (const auto& level : out.levels.further) levelBytes += 4 + static_cast<std::uint32_t>(level.size());
  // A texture read from a file keeps its own filtering and addressing.
  if (texture.stored.fromfile()) h.special = texture.stored.filter;
  const std::uint32_t extension = static_cast<std::uint32_t>(texture.stored.extension.size());
  h.SizeOfTxdStruct = 92 + palette + dataSize + levelBytes;
  h.SizeOfTextureNative = h.SizeOfTxdStruct + 24 + extension;
  return out;
}

// The rows of the picture, `rowBytes` of each (writerows); handed on where
// they lie when the bitmap holds them back to back, as it does but for
// narrow pictures.
void writepixels(stream::ByteSink& s, const bitmap::Bitmap& picture, std::size_t rowBytes) {
  const std::size_t all = rowBytes * static_cast<std::size_t>(picture.height());
  if (picture.stride() == rowBytes && picture.rowBytes() == rowBytes && picture.bits().size() >= all) {
    s.write(picture.bits().first(all));
    return;
  }
  stream::MemoryStream rows;
  writerows(rows, picture, rowBytes);
  s.write(rows.bytes());
}

// The native chunk from its header on (bytes 12 to 123 of the header, then
// palette, data, levels and the extension chunk; an empty extension only
// when asked for).
void writefresh(const Ttxdimagepack& texture, const FreshNative& fresh, stream::ByteSink& s, std::uint32_t version,
                bool withEmptyExtension) {
  std::uint8_t raw[TTextureNativeHeader::kSize] = {};
  fresh.header.store(raw);
  s.write(std::span<const std::uint8_t>(raw + 12, TTextureNativeHeader::kSize - 12));
  if (fresh.palette) s.write(*fresh.palette);
  if (texture.dxt == 0) {
    putU32(s, static_cast<std::uint32_t>(fresh.rowBytes * fresh.header.height));
    writepixels(s, texture.bitmap, fresh.rowBytes);
  } else {
    const std::span<const std::uint8_t> data = fresh.levels.data();
    putU32(s, static_cast<std::uint32_t>(data.size()));
    s.write(data);
  }
  for (const auto& level : fresh.levels.further) {
    putU32(s, static_cast<std::uint32_t>(level.size()));
    s.write(level);
  }
  if (texture.stored.extension.empty() && !withEmptyExtension) return;
  putU32(s, kExtensionChunk);
  putU32(s, static_cast<std::uint32_t>(texture.stored.extension.size()));
  putU32(s, version);
  s.write(texture.stored.extension);
}

// Offsets in a native chunk of the fields an edit may replace; they all lie
// in its first 112 bytes.
constexpr std::size_t kPlatformField = 24, kNameField = 32, kAlphaNameField = 64, kAlphaWordField = 100,
                      kFlagByteField = 111;
using StoredHead = std::array<std::uint8_t, TTextureNativeHeader::kSize - 12>;

// Sets the stored words that say whether the texture has alpha so that the
// reader reads `alpha` from them, each kind of native as the reader reads
// it: San Andreas the flag byte's bit 0 (and the Direct3D word of 32-bit
// pixels), a DXT1 format word the flag byte 9, others the alpha word itself.
// False for a word that the reader takes for DXT1 without alpha: no field
// can say alpha there.
bool storealphaflag(StoredHead& head, std::uint8_t alpha) {
  const std::uint32_t word = stream::loadU32(head.data() + kAlphaWordField);
  const bool sanandreas = stream::loadU32(head.data() + kPlatformField) == kPlatformSanAndreas;
  std::uint8_t& flags = head[kFlagByteField];
  const auto flagbit = [&] { flags = static_cast<std::uint8_t>((flags & ~kFlagAlpha) | (alpha != 0 ? kFlagAlpha : 0)); };
  switch (word) {
    case kAlphaWordDxt1:
      if (alpha == 1) flags = kFlagCompressed | kFlagAlpha;
      else if (flags == (kFlagCompressed | kFlagAlpha)) flags = kFlagCompressed;
      return true;
    case kAlphaWordDxt2:
    case kAlphaWordDxt3:
    case kAlphaWordDxt4:
    case kAlphaWordDxt5:
      // Always read with alpha; the flag byte says what the user chose.
      flagbit();
      return true;
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8:
      stream::storeU32(head.data() + kAlphaWordField, alpha == 1 ? kFormatA8R8G8B8 : kFormatX8R8G8B8);
      if (sanandreas) flagbit();
      return true;
    default:
      if (sanandreas) {
        flagbit();
        return true;
      }
      if (word > 0x7FFF) return false;
      // 0x15 and 0x16 would read back as the words above.
      stream::storeU32(head.data() + kAlphaWordField, alpha == 0x15 ? 1u : alpha == 0x16 ? 0u : alpha);
      return true;
  }
}

// The first bytes of the stored native (to the end of its header) with the
// fields edited since it was read replaced: the name, the alpha name where
// it was edited (other than to the one the reader derives) or is to be
// written, the words of the alpha flag. None when
// the texture is written anew: its picture changed, it goes to another game
// than it was stored for, its sizes did not hold together, or an edit
// cannot be stored in the native's fields.
std::optional<StoredHead> storedhead(const Ttxdimagepack& texture, std::uint32_t version) {
  const StoredNative& stored = texture.stored;
  if (!stored.whole || stored.version != version || stored.bytes.size() < StoredHead{}.size() ||
      !storedpicture(texture))
    return std::nullopt;
  StoredHead head;
  std::copy_n(stored.bytes.begin(), head.size(), head.begin());
  const auto field = [&](std::size_t at, const std::string& text) {
    std::array<std::uint8_t, 32> f;
    setFieldText(f, text);
    std::copy(f.begin(), f.end(), head.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (texture.texturename != stored.texturename) field(kNameField, texture.texturename);
  // A texture with alpha reads with the name derived from its texture name,
  // whatever the field holds: that name is written only where Rename alphas
  // asks for it, so a rename or a move leaves the field as it was.
  const bool derived = isbitset(texture.hasalpha, 0) && texture.alphaname == makealphaname(texture.texturename);
  if (stored.alphanamewritten || (texture.alphaname != stored.alphaname && !derived))
    field(kAlphaNameField, texture.alphaname);
  if (texture.hasalpha != stored.hasalpha && !storealphaflag(head, texture.hasalpha)) return std::nullopt;
  return head;
}

// The stored native, from where the record holds it.
void writestored(const StoredNative& stored, const StoredHead& head, stream::ByteSink& s, bool withEmptyExtension) {
  s.write(head);
  s.write(std::span<const std::uint8_t>(stored.bytes).subspan(head.size()));
  if (stored.extension.empty() && !withEmptyExtension) return;
  s.write(stored.extensionheader);
  s.write(stored.extension);
}

// Bytes 0 to 11 of a record: the tail of what precedes the native.
void writeprefix(stream::ByteSink& s, std::uint16_t count, std::uint32_t version) {
  if (count != 0) {
    putU32(s, 4);
    putU32(s, version);
    putU16(s, count);
    putU16(s, 0);
  } else {
    putU32(s, kExtensionChunk);
    putU32(s, 0);
    putU16(s, static_cast<std::uint16_t>(version));
    putU16(s, static_cast<std::uint16_t>(version >> 16));
  }
}

}  // namespace

bool namesgametarget(std::uint32_t version) {
  return version == kVersionGTA3 || version == kVersionGTAVC || version == kVersionSanAndreas ||
         version == kVersionVCXbox;
}

bool writesxbox(std::uint32_t version, bool xboxnatives) {
  return version == kVersionVCXbox || (xboxnatives && !namesgametarget(version));
}

void writetexturechunk(const Ttxdimagepack& texture, stream::ByteSink& s, std::uint32_t version, bool xboxnatives) {
  if (const std::optional<StoredHead> head = storedhead(texture, version)) {
    writestored(texture.stored, *head, s, true);
    return;
  }
  const FreshNative fresh = freshnative(texture, version, writesxbox(version, xboxnatives));
  writefresh(texture, fresh, s, version, true);
}

void writetexturenative(const Ttxdimagepack& texture, stream::MemoryStream& out, std::uint16_t count,
                        std::uint32_t version, bool xboxnatives) {
  StreamSink s(out);
  // Checked and assembled before anything is written: a refused texture
  // writes nothing.
  const std::optional<StoredHead> head =
      texture.stored.paddedstruct ? std::nullopt : storedhead(texture, version);
  if (head) {
    writeprefix(s, count, version);
    writestored(texture.stored, *head, s, false);
    return;
  }
  const FreshNative fresh = freshnative(texture, version, writesxbox(version, xboxnatives));
  writeprefix(s, count, version);
  // An empty extension is the next record's first 12 bytes, so a record on
  // its own ends with its struct; one with content carries it along.
  writefresh(texture, fresh, s, version, false);
}

void decodewithlevels(Ttxdimagepack& texture) {
  if (texture.dxt == 0) return;
  // Each further level decoded as the reader decodes the first; a level
  // shorter than its size needs ends the levels.
  std::vector<std::vector<std::uint8_t>> decoded;
  if (dxtdataunchanged(texture)) {
    int w = texture.bitmap.width(), h = texture.bitmap.height();
    for (const std::span<const std::uint8_t> level : compressedlevels(texture, false).further) {
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
      if (level.size() < dxt::storageSize(w, h, texture.dxt)) break;
      decoded.push_back(
          dxt::decompressPicture(level.data(), level.size(), w, h, texture.dxt, texture.stored.hasalpha != 0));
    }
  }
  texture.dxt = 0;
  StoredNative& stored = texture.stored;
  if (!stored.fromfile()) return;
  // The native as it would have been stored uncompressed, under the version
  // and with the filter word, extension and mip flags it came with: the
  // record then holds an unchanged uncompressed picture with its levels.
  const FreshNative fresh = freshnative(texture, stored.version, false, decoded);
  stream::MemoryStream written;
  StreamSink sink(written);
  writefresh(texture, fresh, sink, stored.version, false);
  const std::size_t structEnd = 24 + std::size_t{fresh.header.SizeOfTxdStruct};
  std::size_t at = TTextureNativeHeader::kSize - 12 + 4;
  const std::size_t firstBytes = fresh.rowBytes * fresh.header.height;
  stored.data = {at, firstBytes};
  at += firstBytes;
  stored.levels.clear();
  for (const auto& level : decoded) {
    at += 4;
    stored.levels.push_back({at, level.size()});
    at += level.size();
  }
  stored.bytes = SharedBytes::copyof(written.bytes().first(structEnd));
  // Written anew wherever it goes, as a native it was never stored as.
  stored.whole = false;
  stored.paddedstruct = false;
  stored.platform = fresh.header.TXDVersion;
  stored.rasterformat = fresh.header.image_flags;
  stored.mipmaps = fresh.header.mipmaps;
  stored.dxt = 0;
  stored.layout16 = texture.layout16;
  stored.format = texture.bitmap.pixelFormat();
  stored.rowbytes = fresh.rowBytes;
  stored.palette = texture.palette;
}

void writetexturenative(const Ttxdimagepack& texture, stream::MemoryStream& s, std::uint16_t count) {
  writetexturenative(texture, s, count, rwversion);
}

}  // namespace txd
