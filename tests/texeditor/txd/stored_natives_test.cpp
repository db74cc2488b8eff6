// Dictionaries as the games and other writers store them
// (real_dictionary_files.h). Each is read with the right pixels, saved unchanged as the same bytes,
// saved with one texture changed with every other native as it was, and
// saved for another game with its filter words and DXT levels.

#include <gtest/gtest.h>

#include <functional>

#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/txd/real_dictionary_files.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/imaging/pixel_words.h"
#include "texeditor/txd/texture_list.h"
#include "texeditor/txd/txd_file.h"

namespace {

using namespace txdtest;
using bitmap::Color;
using Bytes = std::vector<std::uint8_t>;

// kVC and kSA are the conversion targets in Dictionary::otherGame, and kXboxHud identifies the
// Xbox dictionary, whose renamed native must keep platform 5.
constexpr std::uint32_t kVC = txd::kVersionGTAVC, kSA = txd::kVersionSanAndreas;
constexpr std::uint32_t kXboxHud = kXboxHudVersion;

using PixelCheck = std::function<void(const txd::Ttxdimagepack&)>;

// The check requires a 32-bit picture and compares every pixel to c. An ASSERT inside the lambda
// returns only from the lambda, so the first mismatch ends the check for that texture without
// stopping the loop over textures.
PixelCheck everyPixel(Color c) {
  return [c](const txd::Ttxdimagepack& t) {
    ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit32);
    for (int y = 0; y < t.bitmap.height(); ++y)
      for (int x = 0; x < t.bitmap.width(); ++x) ASSERT_EQ(t.bitmap.pixel(x, y), c) << x << "," << y;
  };
}

// The check requires an uncompressed 16-bit texture stored in this word layout. It decodes the
// first colours.size() raw words in row order and compares each to the expected colour.
PixelCheck wordPixels(txd::Layout16 layout, std::vector<Color> colours) {
  return [layout, colours](const txd::Ttxdimagepack& t) {
    ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit16);
    ASSERT_EQ(t.dxt, 0);
    EXPECT_EQ(txd::wordlayout(t), layout);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      // Index i maps to row-major coordinates; on a 2-pixel-wide picture, i = 3 gives x = 1, y =
      // 1.
      const int x = static_cast<int>(i) % t.bitmap.width(), y = static_cast<int>(i) / t.bitmap.width();
      EXPECT_EQ(imaging::decodeword(static_cast<std::uint16_t>(t.bitmap.rawPixel(x, y)), layout), colours[i]) << i;
    }
  };
}

// Pairs a real file with one pixel check per native. The checks are in file order, and every test
// indexes pixels and source.natives with the same i, so both must be the same length.
struct Dictionary {
  RealDictionary source;
  std::vector<PixelCheck> pixels;  // by texture
  std::uint32_t otherGame;         // a target to convert to
};

// Console Vice City converts to San Andreas, San Andreas to Vice City, and the Xbox HUD to San
// Andreas. The last test takes index 1 as the San Andreas file.
std::vector<Dictionary> dictionaries() {
  std::vector<Dictionary> out;
  out.push_back({consoleViceCity(),
                 {[](const txd::Ttxdimagepack& t) {
                    ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit32);
                    // Compares the first 8 bytes of row 1 with bytes 8 to 15 of the pattern the
                    // file stored, so the second row is read from where the data places it.
                    EXPECT_TRUE(std::equal(t.bitmap.scanLine(1), t.bitmap.scanLine(1) + 8, pattern(16, 1).begin() + 8));
                  },
                  [](const txd::Ttxdimagepack& t) {
                    ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit8);
                    // With 4 one-byte pixels per row, pixel (3,3) is index 3*4+3 = 15 of the
                    // stored 16-byte pattern.
                    EXPECT_EQ(t.bitmap.rawPixel(3, 3), pattern(16, 3)[15]);
                    // The palette is compared byte for byte with the 1024-byte stored pattern,
                    // which is 256 entries of 4 bytes each.
                    EXPECT_TRUE(std::equal(t.palette.begin(), t.palette.end(), pattern(1024, 2).begin()));
                  },
                  everyPixel({255, 0, 0, 255})},
                 kSA});
  out.push_back(
      {sanAndreasFormats(),
       {everyPixel({255, 0, 0, 255}), everyPixel({255, 0, 0, 0x88}),
        wordPixels(txd::Layout16::A1R5G5B5, {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {0, 0, 0, 0}}),
        wordPixels(txd::Layout16::A4R4G4B4,
                   {{0, 0, 0xFF, 0xFF}, {0, 0xFF, 0, 0x88}, {0xFF, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}}),
        [](const txd::Ttxdimagepack& t) {
          // The grey native must read as a paletted 8-bit picture that is neither compressed nor
          // marked with alpha.
          ASSERT_EQ(t.bitmap.pixelFormat(), PixelFormat::Bit8);
          EXPECT_EQ(t.dxt, 0);
          EXPECT_EQ(t.hasalpha, 0);
          const std::uint8_t grey[] = {0x00, 0x40, 0x80, 0xFF};
          for (int x = 0; x < 4; ++x) {
            // Each raw pixel is a palette index; entry i is the 4 bytes starting at i*4. For
            // example, index 2 reads bytes 8 to 11, and its colour channels must equal the grey
            // step for that column with full alpha.
            const std::size_t i = t.bitmap.rawPixel(x, 0);
            EXPECT_EQ((Color{t.palette[i * 4], t.palette[i * 4 + 1], t.palette[i * 4 + 2], t.palette[i * 4 + 3]}),
                      (Color{grey[x], grey[x], grey[x], 255}))
                << x;
          }
        }},
       kVC});
  // The Xbox HUD holds two natives, opaque red and red with alpha 0x88.
  out.push_back({xboxHud(), {everyPixel({255, 0, 0, 255}), everyPixel({255, 0, 0, 0x88})}, kSA});
  return out;
}

Bytes fileOf(const Dictionary& d) { return d.source.file(); }


// Chunk offsets of the fields in a native chunk.
constexpr std::size_t kPlatform = 24, kFilter = 28, kRaster = 96, kDepth = 108, kLevels = 109, kCode = 111, kData = 112;

// Each dictionary must read with its names, the extension bytes each native stored, and its
// expected pixels, all in file order.
TEST(StoredNatives, RealDictionariesReadWithTheirPixels) {
  for (const Dictionary& d : dictionaries()) {
    SCOPED_TRACE(d.source.what);
    const txd::TxdTextures read = readWhole(fileOf(d));
    ASSERT_EQ(read.textures.size(), d.source.natives.size());
    for (std::size_t i = 0; i < d.source.natives.size(); ++i) {
      SCOPED_TRACE(d.source.natives[i].name);
      EXPECT_EQ(read.textures[i]->texturename, d.source.natives[i].name);
      EXPECT_EQ(read.textures[i]->stored.extension, d.source.natives[i].extension);
      d.pixels[i](*read.textures[i]);
    }
  }
}

// An unchanged read must write back the exact file, both from the records themselves and from
// copies of them.
TEST(StoredNatives, AnUnchangedDictionarySavesAsTheSameBytes) {
  for (const Dictionary& d : dictionaries()) {
    SCOPED_TRACE(d.source.what);
    const Bytes file = fileOf(d);
    const txd::TxdTextures read = readWhole(file);
    EXPECT_EQ(txd::writetxd(read.textures, d.source.version, {}, read.envelope), file);
    // Copies of the records (moves, deletes) are saved the same way.
    const std::uint32_t opened = txd::rwversion;
    // copytexture runs with the global version set to the dictionary's own. The previous value is
    // restored afterwards so later code sees it unchanged.
    txd::rwversion = d.source.version;
    txd::TextureList copies;
    for (const auto& t : read.textures) {
      copies.push_back(txd::copytexture(*t));
      // Each copy must still count as unchanged, which is the condition the byte-for-byte
      // comparison below depends on.
      EXPECT_TRUE(txd::unchangedsinceread(*copies.back())) << t->texturename;
    }
    txd::rwversion = opened;
    EXPECT_EQ(txd::writetxd(copies, d.source.version, {}, read.envelope), file);
  }
}

// Renames each native in turn. Every other native chunk must stay byte-identical, and the renamed
// one must keep its stored traits.
TEST(StoredNatives, ChangingOneTextureLeavesEveryOtherNativeAsItWas) {
  for (const Dictionary& d : dictionaries()) {
    const Bytes file = fileOf(d);
    const std::vector<Bytes> before = nativeChunks(file);
    for (std::size_t changed = 0; changed < d.source.natives.size(); ++changed) {
      SCOPED_TRACE(std::string(d.source.what) + ", " + d.source.natives[changed].name + " renamed");
      // Each pass reads the file afresh, so exactly one record differs from the file.
      txd::TxdTextures read = readWhole(file);
      read.textures[changed]->texturename = "renamed";
      const Bytes saved = txd::writetxd(read.textures, d.source.version, {}, read.envelope);
      const std::vector<Bytes> after = nativeChunks(saved);
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t j = 0; j < before.size(); ++j)
        if (j != changed) {
          EXPECT_EQ(after[j], before[j]) << j;
        }
      // The changed one keeps its filter word, its extension and its DXT
      // levels, and stays an Xbox native in the Xbox dictionary.
      const Bytes& mine = after[changed];
      EXPECT_EQ(u32(mine, kFilter), d.source.natives[changed].filter);
      // In the Xbox dictionary the renamed native must stay platform 5. Elsewhere it keeps the
      // platform it was stored with.
      EXPECT_EQ(u32(mine, kPlatform), d.source.version == kXboxHud ? 5u : d.source.natives[changed].platform);
      EXPECT_EQ(mine[kLevels], before[changed][kLevels]);
      // Reverse iterators compare the stored extension with the chunk's final bytes, so the
      // extension must still close the native.
      EXPECT_TRUE(std::equal(d.source.natives[changed].extension.rbegin(), d.source.natives[changed].extension.rend(), mine.rbegin()));
      // The word at byte 8 of the saved file must still equal the dictionary's own version.
      EXPECT_EQ(u32(saved, 8), d.source.version);
      // Reading the saved file back proves the new name and the pixels both survive.
      const txd::TxdTextures again = readWhole(saved);
      EXPECT_EQ(again.textures[changed]->texturename, "renamed");
      d.pixels[changed](*again.textures[changed]);
    }
  }
}

// The first level and each further level of a DXT native chunk, as one run of
// bytes (Xbox: the data block; others: each level behind its size word).
Bytes levelBytes(const Bytes& chunk) {
  // The first level's size word sits at kData (112), and its bytes start at 116. On the Xbox
  // (platform 5) that single block is returned whole.
  const std::uint32_t size = u32(chunk, kData);
  Bytes all(chunk.begin() + kData + 4, chunk.begin() + kData + 4 + size);
  if (u32(chunk, kPlatform) == 5) return all;
  std::size_t at = kData + 4 + size;
  // Each further level is a size word followed by that many bytes. For example, with 3 levels and
  // a first size of 32, the loop reads the next size at 148, then skips past it and those bytes.
  for (int level = 1; level < chunk[kLevels]; ++level) {
    const std::uint32_t n = u32(chunk, at);
    all.insert(all.end(), chunk.begin() + static_cast<std::ptrdiff_t>(at + 4),
               chunk.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
    at += 4 + n;
  }
  return all;
}

// Saving for another game must keep each filter word, every DXT level byte and raster bits 0x9000.
// The result must then read back to the same pictures.
TEST(StoredNatives, AnotherGameKeepsFilterWordsAndDxtLevels) {
  for (const Dictionary& d : dictionaries()) {
    SCOPED_TRACE(std::string(d.source.what) + " saved for " + std::to_string(d.otherGame));
    const Bytes file = fileOf(d);
    const txd::TxdTextures read = readWhole(file);
    const Bytes saved = txd::writetxd(read.textures, d.otherGame, {}, read.envelope);
    EXPECT_EQ(u32(saved, 8), d.otherGame);
    // The 16-bit word at byte 26 of the saved file must be 2 for San Andreas and 0 for the other
    // target.
    EXPECT_EQ(u16(saved, 26), d.otherGame == kSA ? 2 : 0);
    const std::vector<Bytes> before = nativeChunks(file), after = nativeChunks(saved);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(d.source.natives[i].name);
      EXPECT_EQ(u32(after[i], kFilter), d.source.natives[i].filter);
      // Every native is rewritten with the target's platform: 9 for San Andreas and 8 otherwise.
      EXPECT_EQ(u32(after[i], kPlatform), d.otherGame == kSA ? 9u : 8u);
      if (read.textures[i]->dxt != 0) {
        // The level count is the stored mipmap byte when nonzero. Otherwise it is one plus the
        // extra levels; for example, 0 mipmaps with two extra levels gives 3.
        EXPECT_EQ(after[i][kLevels], d.source.natives[i].mipmaps != 0 ? d.source.natives[i].mipmaps : 1 + d.source.natives[i].levels.size());
        // levelBytes joins the levels the same way for both layouts, so an Xbox block and
        // per-level data compare equal when their bytes match.
        EXPECT_EQ(levelBytes(after[i]), levelBytes(before[i]));
        EXPECT_EQ(u32(after[i], kRaster) & 0x9000, d.source.natives[i].raster & 0x9000);
      }
    }
    // Read back for the other game: the same pictures.
    const txd::TxdTextures again = readWhole(saved);
    // Pixels are checked on the re-read file, not on the records that were written.
    for (std::size_t i = 0; i < d.source.natives.size(); ++i) d.pixels[i](*again.textures[i]);
  }
}

// Replacing the compressed data must drop the old levels and write a fresh single-level San
// Andreas DXT native.
TEST(StoredNatives, AChangedCompressedPictureDropsTheLevelsOfTheOldOne) {
  const Dictionary sa = dictionaries()[1];
  txd::TxdTextures read = readWhole(fileOf(sa));
  txd::Ttxdimagepack& road = *read.textures[0];
  // Three red blocks plus one green block make 4 × 8 = 32 bytes of DXT1 data.
  road.dxtdata = stream::MemoryStream(blocks(kRedDxt1, 3));
  road.dxtdata.data().insert(road.dxtdata.data().end(), {0xE0, 0x07, 0x1F, 0x00, 0, 0, 0, 0});  // one green block
  const std::vector<Bytes> after = nativeChunks(txd::writetxd(read.textures, kSA, {}, read.envelope));
  EXPECT_EQ(after[0][kLevels], 1);
  // The expected size is 112 header bytes, a 4-byte size word, 32 data bytes and 12 bytes after
  // them, which totals 160.
  EXPECT_EQ(after[0].size(), kData + 4 + 32 + 12u);
  // The new native gets the filter word 0x1106, depth 16 and compression code 8, rather than the
  // values stored with the old one.
  EXPECT_EQ(u32(after[0], kFilter), 0x1106u);
  EXPECT_EQ(after[0][kDepth], 16);
  EXPECT_EQ(after[0][kCode], 8);
}

}  // namespace

namespace {

// The texture stands first and is then made last by dropping "tail". It must read and save the
// same way in both positions.
TEST(StoredNatives, AnUncompressedTextureReadsTheSameWhereverItStands) {
  // The data size says more than the rows hold; the rows are read by the
  // picture's size, so the texture opens as the last one of a file too, and
  // a file saved with it opens again.
  Native odd = nativeOf("odd", 8, 0x1106, 0x500, 1, 0, 2, 2, 32, pattern(16, 4));
  // "odd" is a 2×2 32-bit picture, which is 16 bytes of rows.
  Bytes file = dictionaryFile(kVC, 0, {odd, nativeOf("tail", 8, 0, 0x600, 0, 0, 1, 1, 32, pattern(4, 5))});
  // 28 + 12 + 12 + 88 = 140 is where the first native's data size word lies.
  const std::size_t dataSize = 28 + 12 + 12 + 88;  // the first native's data size word
  ASSERT_EQ(u32(file, dataSize), 16u);
  // Overwrites the true size of 16 with 64, so the size word claims more than the rows hold.
  stream::storeU32(file.data() + dataSize, 64);
  txd::TxdTextures read = readWhole(file);
  read.textures.pop_back();  // the odd one is now the last
  const Bytes saved = txd::writetxd(read.textures, kVC, {}, read.envelope);
  const txd::TxdTextures again = readWhole(saved);
  ASSERT_EQ(again.textures.size(), 1u);
  EXPECT_TRUE(again.textures[0]->bitmap == read.textures[0]->bitmap);
  // The saved chunk equals the chunk as read, including the size word of 64.
  EXPECT_EQ(nativeChunks(saved)[0], nativeChunks(file)[0]);
}

}  // namespace
