// Writes San Andreas dictionaries as the game's own files lay them out, for
// timing whole programs on them (scripts/measure-save): every native with
// its chunk sizes counting all its mip levels, Direct3D format words, the
// flag byte, filter words of the game's, pictures of smooth ramps (DXT data
// compressed from them, level by level).
//
//   bench_txd_dictionaries DIR [--large]
// writes DIR/mixed-55.txd (DXT1, DXT3, 32-bit, 16-bit R5G6B5, A1R5G5B5 and
// A4R4G4B4, 8-bit palettes, all with mip levels, about 55 MB),
// DIR/rgba-76.txd (32-bit with mip levels, about 76 MB) and
// DIR/rgba-flat-71.txd (32-bit without mip levels, about 71 MB); with
// --large also DIR/rgba-1g.txd (32-bit with mip levels, 1 GiB). Each file is
// written native by native, never whole in memory.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "texeditor/txd/txd_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Format { Dxt1, Dxt3, Rgba, Rgb, R565, A1555, A4444, Pal8 };

// Most textures of a game's dictionary are small, a few large.
int sideOf(int i, int smallest) {
  constexpr int kSides[10] = {64, 128, 128, 256, 256, 256, 512, 512, 1024, 256};
  return std::max(kSides[(i * 7) % 10], smallest);
}

// The picture of a side, B,G,R,A; each level of a chain is its own picture.
const Bytes& picture(int side) {
  static std::map<int, Bytes> made;
  Bytes& p = made[side];
  if (p.empty()) p = dxttest::smoothPicture(side, side);
  return p;
}

const Bytes& compressed(int side, int dxt) {
  static std::map<std::pair<int, int>, Bytes> made;
  Bytes& b = made[{side, dxt}];
  if (b.empty()) b = dxt::compressPicture(picture(side).data(), side, side, dxt, dxt == 3);
  return b;
}

// The pixels of a level in the stored depth.
Bytes pixels(Format f, int side) {
  const Bytes& bgra = picture(side);
  const std::size_t n = std::size_t(side) * side;
  Bytes out;
  switch (f) {
    case Format::Dxt1: return compressed(side, 1);
    case Format::Dxt3: return compressed(side, 3);
    case Format::Rgba:
    case Format::Rgb: return bgra;
    case Format::Pal8:
      out.resize(n);
      for (std::size_t i = 0; i < n; ++i) out[i] = bgra[i * 4 + 1];
      return out;
    default: break;
  }
  out.resize(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = &bgra[i * 4];
    std::uint16_t w = 0;
    if (f == Format::R565) w = static_cast<std::uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3);
    if (f == Format::A1555)
      w = static_cast<std::uint16_t>((p[3] >> 7) << 15 | (p[2] >> 3) << 10 | (p[1] >> 3) << 5 | p[0] >> 3);
    if (f == Format::A4444)
      w = static_cast<std::uint16_t>((p[3] >> 4) << 12 | (p[2] >> 4) << 8 | (p[1] >> 4) << 4 | p[0] >> 4);
    out[i * 2] = static_cast<std::uint8_t>(w);
    out[i * 2 + 1] = static_cast<std::uint8_t>(w >> 8);
  }
  return out;
}

// One native as the game stores it for San Andreas.
txdtest::Native native(int i, Format f, int side, bool levels) {
  struct Words {
    std::uint32_t raster, alphaUsed;
    std::uint8_t depth, flags;
  };
  // Raster format, Direct3D format word, depth, flag byte (bit 0 alpha,
  // bit 3 compressed). The 16-bit and palette textures leave the alpha bit
  // clear, as older readers (the build measured against) take a flag byte
  // of 1 beside those format words for DXT1.
  static const std::map<Format, Words> kWords = {
      {Format::Dxt1, {0x200, 0x31545844, 16, 8}}, {Format::Dxt3, {0x300, 0x33545844, 16, 9}},
      {Format::Rgba, {0x500, 0x15, 32, 1}},       {Format::Rgb, {0x600, 0x16, 32, 0}},
      {Format::R565, {0x200, 0x17, 16, 0}},       {Format::A1555, {0x100, 0x19, 16, 0}},
      {Format::A4444, {0x300, 0x1A, 16, 0}},      {Format::Pal8, {0x2500, 0x29, 8, 0}}};
  const Words w = kWords.at(f);
  txdtest::Native n;
  n.platform = 9;
  n.filter = i % 5 == 0 ? 0x1102 : 0x1106;
  char name[32];
  std::snprintf(name, sizeof name, "tex%04d", i);
  n.name = name;
  if (w.flags & 1) n.setAlpha(n.name + "a");
  n.raster = w.raster | (levels ? 0x8000u : 0u);
  n.alphaUsed = w.alphaUsed;
  n.depth = w.depth;
  n.compression = w.flags;
  n.width = n.height = static_cast<std::uint16_t>(side);
  if (f == Format::Pal8) n.palette = txdtest::pattern(1024, static_cast<std::uint8_t>(i));
  n.data = pixels(f, side);
  if (levels)
    for (int s = side / 2; s >= 4; s /= 2) n.levels.push_back(pixels(f, s));
  return n;
}

// A dictionary of natives made one after another until the file holds
// about `bytes` (a native that would take it beyond is left out while
// smaller ones follow), written as it goes: its header (size and count
// filled in at the end), the natives and the trailer.
void writeDictionary(const std::filesystem::path& path, std::uint64_t bytes,
                     const std::function<txdtest::Native(int)>& make) {
  constexpr std::uint32_t kSA = txd::kVersionSanAndreas;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const Bytes empty = txdtest::dictionaryFile(kSA, 2, {});
  out.write(reinterpret_cast<const char*>(empty.data()), 28);
  std::uint64_t size = 28 + 12;
  int count = 0;
  for (int i = 0, passed = 0; size < bytes && count < txd::kMaxTextures && passed < 10; ++i) {
    // The native's chunk as the fixture lays it out inside a dictionary of one.
    const Bytes one = txdtest::dictionaryFile(kSA, 2, {make(i)});
    if (size + one.size() - 40 > bytes) {
      ++passed;
      continue;
    }
    out.write(reinterpret_cast<const char*>(one.data()) + 28, static_cast<std::streamsize>(one.size() - 40));
    size += one.size() - 40;
    ++count;
  }
  out.write(reinterpret_cast<const char*>(empty.data()) + 28, 12);
  std::uint8_t head[4];
  stream::storeU32(head, static_cast<std::uint32_t>(size - 12));
  out.seekp(4);
  out.write(reinterpret_cast<const char*>(head), 4);
  stream::storeU16(head, static_cast<std::uint16_t>(count));
  out.seekp(24);
  out.write(reinterpret_cast<const char*>(head), 2);
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  std::printf("%s: %d textures, %.1f MB\n", path.c_str(), count, static_cast<double>(size) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--large") != 0)) {
    std::fprintf(stderr, "usage: bench_txd_dictionaries DIR [--large]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  // By share in a game's files: DXT1 most, then DXT3, 32-bit, 16-bit, palettes.
  constexpr Format kMixed[10] = {Format::Dxt1, Format::Dxt1, Format::Dxt1, Format::Dxt3, Format::Dxt3,
                                 Format::Rgba, Format::Rgb,  Format::R565, Format::A1555, Format::Pal8};
  writeDictionary(dir / "mixed-55.txd", 55'000'000, [&](int i) {
    const Format f = i % 20 == 19 ? Format::A4444 : kMixed[(i * 3) % 10];
    // Uncompressed pictures are the smaller ones in a game's files.
    const int side = f == Format::Dxt1 || f == Format::Dxt3 ? sideOf(i, 64) : std::min(sideOf(i, 64), 512);
    return native(i, f, side, true);
  });
  writeDictionary(dir / "rgba-76.txd", 76'000'000,
                  [](int i) { return native(i, i % 2 ? Format::Rgba : Format::Rgb, sideOf(i, 128), true); });
  writeDictionary(dir / "rgba-flat-71.txd", 71'000'000,
                  [](int i) { return native(i, i % 2 ? Format::Rgba : Format::Rgb, sideOf(i, 128), false); });
  if (argc == 3)
    writeDictionary(dir / "rgba-1g.txd", std::uint64_t{1} << 30,
                    [](int i) { return native(i, i % 2 ? Format::Rgba : Format::Rgb, sideOf(i, 512), true); });
  return 0;
}
