#pragma once
// Dictionaries as the games and other writers store them, built byte by
// byte: a Vice City dictionary from the console version whose natives each
// carry a 16-byte extension, a San Andreas one with filter words of its own,
// DXT mip levels, an alpha name and Direct3D formats (A1R5G5B5, A4R4G4B4,
// L8), and an Xbox HUD dictionary of Xbox natives under the version word
// 0x350, which names no game target.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"

namespace txdtest {

inline constexpr std::uint32_t kXboxHudVersion = 0x350;

// One 4 x 4 block: pure red (DXT1, opaque), red with alpha 0x88 (DXT3).
inline const std::vector<std::uint8_t> kRedDxt1 = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
inline const std::vector<std::uint8_t> kRedDxt3 = {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88,
                                                   0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};

inline std::vector<std::uint8_t> blocks(const std::vector<std::uint8_t>& block, int n) {
  std::vector<std::uint8_t> b;
  for (int i = 0; i < n; ++i) b.insert(b.end(), block.begin(), block.end());
  return b;
}

inline std::vector<std::uint8_t> words16(std::initializer_list<std::uint16_t> values) {
  std::vector<std::uint8_t> b;
  for (std::uint16_t v : values) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return b;
}

// The extension the console versions give every native: a 0x110 chunk of
// one 32-bit value.
inline std::vector<std::uint8_t> consoleExtension(std::uint32_t version, std::uint32_t value) {
  std::vector<std::uint8_t> b;
  for (std::uint32_t w : {0x110u, 4u, version, value})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  return b;
}

inline Native nativeOf(const char* name, std::uint32_t platform, std::uint32_t filter, std::uint32_t raster,
                       std::uint32_t alphaUsed, std::uint8_t compression, std::uint16_t w, std::uint16_t h,
                       std::uint8_t depth, std::vector<std::uint8_t> data) {
  Native n;
  n.name = name;
  n.platform = platform;
  n.filter = filter;
  n.raster = raster;
  n.alphaUsed = alphaUsed;
  n.compression = compression;
  n.width = w;
  n.height = h;
  n.depth = depth;
  n.data = std::move(data);
  return n;
}

struct RealDictionary {
  const char* what;
  std::uint32_t version;
  std::uint16_t device;
  std::vector<Native> natives;
  std::size_t padding = 0;  // zero bytes behind the dictionary (an archive's sectors)

  std::vector<std::uint8_t> file() const {
    std::vector<std::uint8_t> f = dictionaryFile(version, device, natives);
    f.resize(f.size() + padding, 0);
    return f;
  }
};

// smoke (32-bit), spark (8-bit palette), shadow (DXT1), each with an extension;
// padded with zeros to a 2048-byte sector.
inline RealDictionary consoleViceCity() {
  const std::uint32_t vc = txd::kVersionGTAVC;
  Native smoke = nativeOf("smoke", 8, 0x1106, 0x500, 1, 0, 2, 2, 32, pattern(16, 1));
  Native spark = nativeOf("spark", 8, 0x1102, 0x2500, 1, 0, 4, 4, 8, pattern(16, 3));
  spark.palette = pattern(1024, 2);
  Native shadow = nativeOf("shadow", 8, 0x1106, 0x100, 0, 1, 8, 8, 16, blocks(kRedDxt1, 4));
  std::uint32_t value = 0xFC0;
  for (Native* n : {&smoke, &spark, &shadow}) n->extension = consoleExtension(vc, value++);
  RealDictionary d{"Vice City with 16-byte extensions", vc, 0, {smoke, spark, shadow}};
  d.padding = 2048 - d.file().size();
  return d;
}

// road (DXT1, 3 levels), glass (DXT3, an alpha name, 2 levels), lamp
// (A1R5G5B5), neon (A4R4G4B4), fog (L8).
inline RealDictionary sanAndreasFormats() {
  Native road = nativeOf("road", 9, 0x1106, 0x8200, 0x31545844, 8, 8, 8, 16, blocks(kRedDxt1, 4));
  road.levels = {kRedDxt1, kRedDxt1};
  Native glass = nativeOf("glass", 9, 0x1102, 0x8300, 0x33545844, 9, 8, 8, 16, blocks(kRedDxt3, 4));
  glass.setAlpha("glass_mask");
  glass.levels = {kRedDxt3};
  Native lamp = nativeOf("lamp", 9, 0x2206, 0x100, 0x19, 1, 2, 2, 16, words16({0xFC00, 0x03E0, 0x801F, 0x0000}));
  Native neon = nativeOf("neon", 9, 0x1106, 0x300, 0x1A, 1, 2, 2, 16, words16({0xF00F, 0x80F0, 0x0F00, 0xFFFF}));
  Native fog = nativeOf("fog", 9, 0x1102, 0x700, 0x32, 0, 4, 1, 8, {0x00, 0x40, 0x80, 0xFF});
  return {"San Andreas formats, filters and levels", txd::kVersionSanAndreas, 2, {road, glass, lamp, neon, fog}};
}

// radar00 (DXT1, 3 levels inside its data), hudicon (DXT3).
inline RealDictionary xboxHud() {
  Native radar = nativeOf("radar00", 5, 0x1106, 0x8600, 0, 0x0C, 8, 8, 32, blocks(kRedDxt1, 6));
  radar.mipmaps = 3;
  Native icon = nativeOf("hudicon", 5, 0x1102, 0x500, 1, 0x0E, 8, 8, 32, blocks(kRedDxt3, 4));
  return {"Xbox natives under the word 0x350", kXboxHudVersion, 0, {radar, icon}};
}

// Single natives as the games and older tools store them, with mip levels
// of uncompressed pixels and the fields edits touch.

// A GTA III 4-bit palette texture of 4 x 4 with its levels 2 x 2 and 1 x 1:
// a 32-entry palette and one index a byte, the alpha-name field empty.
inline Native pal4WithLevels() {
  Native n = nativeOf("pager", 8, 0x1102, 0xC500, 1, 0, 4, 4, 4, {});
  for (std::uint8_t i = 0; i < 16; ++i) n.data.push_back(static_cast<std::uint8_t>(15 - i));
  n.palette = pattern(128, 9);
  n.levels = {{1, 2, 3, 4}, {7}};
  return n;
}

// A 32-bit San Andreas texture with alpha and `levels` levels in all.
inline Native sa8888(const char* name, int side, int levels) {
  Native n = nativeOf(name, 9, 0x1106, 0x8500, 0x15, 1, static_cast<std::uint16_t>(side),
                      static_cast<std::uint16_t>(side), 32, pattern(std::size_t(side) * side * 4, 3));
  for (int l = 1, s = side / 2; l < levels; ++l, s = std::max(s / 2, 1))
    n.levels.push_back(pattern(std::size_t(s) * s * 4, static_cast<std::uint8_t>(l)));
  return n;
}

// A San Andreas R5G6B5 texture (Direct3D format 0x17) with `levels` levels.
inline Native sa565(const char* name, int side, int levels) {
  Native n = nativeOf(name, 9, 0x2206, 0x8200, 0x17, 0, static_cast<std::uint16_t>(side),
                      static_cast<std::uint16_t>(side), 16, pattern(std::size_t(side) * side * 2, 5));
  for (int l = 1, s = side / 2; l < levels; ++l, s = std::max(s / 2, 1))
    n.levels.push_back(pattern(std::size_t(s) * s * 2, static_cast<std::uint8_t>(10 + l)));
  return n;
}

// A San Andreas DXT3 texture with an alpha name and one further level.
inline Native saDxt3WithAlphaName() {
  Native n = nativeOf("astruta", 9, 0x1106, 0x8300, 0x33545844, 9, 8, 8, 16, blocks(kRedDxt3, 4));
  n.setAlpha("astruta_alpha");
  n.levels = {kRedDxt3};
  return n;
}

// A San Andreas DXT1 texture without alpha.
inline Native saDxt1() { return nativeOf("road", 9, 0x1106, 0x200, 0x31545844, 8, 8, 8, 16, blocks(kRedDxt1, 4)); }

// A Direct3D 8 DXT1 native as older tools leave in San Andreas files.
inline Native d3d8Dxt1(const char* name) { return nativeOf(name, 8, 0x1102, 0x100, 0, 1, 8, 8, 16, blocks(kRedDxt1, 4)); }

// An Xbox DXT1 native with its 4 x 4 level inside its data.
inline Native xboxDxt1() {
  Native n = nativeOf("radar", 5, 0x1106, 0x100, 0, 0x0C, 8, 8, 16, blocks(kRedDxt1, 5));
  n.mipmaps = 2;
  return n;
}

// The texture-native chunks of a dictionary file, found by their sizes.
inline std::vector<std::vector<std::uint8_t>> nativeChunks(const std::vector<std::uint8_t>& file) {
  std::vector<std::vector<std::uint8_t>> chunks;
  auto word = [&](std::size_t at) {
    return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16 |
           std::uint32_t(file[at + 3]) << 24;
  };
  for (std::size_t at = 28; at + 12 <= file.size() && word(at) == 0x15;) {
    const std::size_t end = at + 12 + word(at + 4);
    if (end > file.size()) break;
    chunks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
  }
  return chunks;
}

// The data behind each size word of the further levels of an uncompressed
// native chunk that holds `palette` bytes of palette before its data.
inline std::vector<std::vector<std::uint8_t>> furtherLevels(const std::vector<std::uint8_t>& chunk,
                                                            std::size_t palette) {
  constexpr std::size_t kLevelCount = 109, kDataSize = 112;
  std::size_t at = kDataSize + palette;
  at += 4 + stream::loadU32(chunk.data() + at);
  std::vector<std::vector<std::uint8_t>> levels;
  for (int l = 1; l < chunk[kLevelCount]; ++l) {
    const std::uint32_t n = stream::loadU32(chunk.data() + at);
    levels.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        chunk.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
    at += 4 + n;
  }
  return levels;
}

// The textures of a dictionary file that reads whole; an error of the
// reader, or a read that stops early, is raised.
inline txd::TxdTextures readWhole(const std::vector<std::uint8_t>& file) {
  stream::MemoryStream s(file);
  txd::TxdTextures read = txd::readtxdtextures(s, txd::readtxdframe(file));
  if (read.error) std::rethrow_exception(read.error);
  if (!read.complete) throw std::runtime_error("the dictionary did not read whole");
  return read;
}

// Where a saved file of the same length differs from the original outside
// the ranges of bytes an edit may change.
struct ByteRange {
  std::size_t from, size;
};
inline std::vector<std::size_t> changedOutside(const std::vector<std::uint8_t>& original,
                                               const std::vector<std::uint8_t>& saved,
                                               std::initializer_list<ByteRange> allowed) {
  std::vector<std::size_t> outside;
  for (std::size_t i = 0; i < std::min(original.size(), saved.size()); ++i)
    if (original[i] != saved[i] &&
        std::none_of(allowed.begin(), allowed.end(), [i](ByteRange r) { return i >= r.from && i < r.from + r.size; }))
      outside.push_back(i);
  return outside;
}

}  // namespace txdtest
