// Edits of a texture whose picture did not change, on natives as other
// writers store them: a save changes the edited fields and nothing else of
// the file. Saved for another game, uncompressed textures keep their mip
// levels. Damaged dictionaries are refused with what is wrong and where.

#include <gtest/gtest.h>

#include "tests/support/test_helpers.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/txd/real_dictionary_files.h"
#include "texeditor/txd/texture_list.h"
#include "texeditor/txd/txd_file.h"

namespace {

using namespace txdtest;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kGTA3 = txd::kVersionGTA3, kVC = txd::kVersionGTAVC, kSA = txd::kVersionSanAndreas,
                        kXbox = txd::kVersionVCXbox;

// Where the fields lie in a dictionary file, for its first texture, whose
// native chunk begins at offset 28.
constexpr std::size_t kFirstNative = 28;
// In the fixture layout a native chunk opens with 24 bytes of chunk and struct headers, then the
// platform and filter words, so the name lies 32 bytes in (28 + 32 = 60), the alpha name at 64,
// the alpha-used word at 100 and the fixture's compression byte at 111.
constexpr std::size_t kNameAt = kFirstNative + 32, kAlphaNameAt = kFirstNative + 64,
                      kAlphaWordAt = kFirstNative + 100, kFlagByteAt = kFirstNative + 111;

// The saved file is the original with bytes changed only inside `allowed`,
// and at least one of them changed.
void expectChangedOnlyIn(const Bytes& original, const Bytes& saved, std::initializer_list<ByteRange> allowed) {
  // Equal sizes come first so that offsets compare one for one; changedOutside must list no offset
  // that differs outside the allowed ranges.
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_NE(saved, original);
  EXPECT_EQ(changedOutside(original, saved, allowed), std::vector<std::size_t>{});
}

struct Dictionary {
  const char* what;
  std::uint32_t version;
  std::vector<Native> natives;  // the first is the one edited
  // San Andreas files carry device 2 at offset 26, others 0; a second native follows the edited
  // one, so a save must also leave what comes after it untouched.
  Bytes file() const { return dictionaryFile(version, version == kSA ? 2 : 0, natives); }
};

std::vector<Dictionary> renameRows() {
  return {
      {"San Andreas DXT3 with an alpha name", kSA, {saDxt3WithAlphaName(), saDxt1()}},
      {"GTA III 4-bit palette with levels", kGTA3, {pal4WithLevels(), pal4WithLevels()}},
      {"Vice City DXT1 of raster format 0x200 and depth 4", kVC,
       {nativeOf("road", 8, 0x1106, 0x200, 0, 1, 8, 8, 4, blocks(kRedDxt1, 4)), d3d8Dxt1("kerb")}},
      {"Xbox DXT1", kXbox, {xboxDxt1(), xboxDxt1()}},
      {"Direct3D 8 native in a San Andreas file", kSA, {d3d8Dxt1("old"), saDxt1()}},
      {"San Andreas 8888 with 7 levels", kSA, {sa8888("sky", 64, 7), saDxt1()}},
  };
}

TEST(FieldEdits, ARenameChangesTheNameFieldAlone) {
  for (const Dictionary& d : renameRows()) {
    SCOPED_TRACE(d.what);
    const Bytes file = d.file();
    txd::TxdTextures read = readWhole(file);
    read.textures[0]->texturename = "renamed";
    const Bytes saved = txd::writetxd(read.textures, d.version, {}, read.envelope);
    expectChangedOnlyIn(file, saved, {{kNameAt, 32}});
    EXPECT_EQ(readWhole(saved).textures[0]->texturename, "renamed");

    // Moved as record copies (out of place and back), the renamed texture
    // still goes out as its stored native.
    const std::uint32_t opened = txd::rwversion;
    // The global rwversion is set to the dictionary's version for the exchanges and put back
    // after; two exchanges restore the order, and the save must then equal the earlier one byte
    // for byte.
    txd::rwversion = d.version;
    txd::exchangetextures(read.textures, 0, 1);
    txd::exchangetextures(read.textures, 0, 1);
    txd::rwversion = opened;
    EXPECT_EQ(txd::writetxd(read.textures, d.version, {}, read.envelope), saved);
  }
}

TEST(FieldEdits, AnAlphaNameGivenChangesTheAlphaNameFieldAlone) {
  for (const Dictionary& d : renameRows()) {
    SCOPED_TRACE(d.what);
    const Bytes file = d.file();
    txd::TxdTextures read = readWhole(file);
    read.textures[0]->alphaname = "mask";
    const Bytes saved = txd::writetxd(read.textures, d.version, {}, read.envelope);
    expectChangedOnlyIn(file, saved, {{kAlphaNameAt, 32}});
    // Five bytes are compared so that the NUL after "mask" is part of the expectation.
    EXPECT_EQ(std::string(saved.begin() + kAlphaNameAt, saved.begin() + kAlphaNameAt + 5), std::string("mask\0", 5));
  }
}

TEST(FieldEdits, TheAlphaFlagChangesTheWordsThatSayItAlone) {
  struct Row {
    Dictionary d;
    std::uint8_t alpha;  // the new flag
    std::initializer_list<ByteRange> fields;
  };
  Native gta3 = nativeOf("wall", 8, 0x1106, 0x500, 1, 0, 2, 2, 32, pattern(16, 1));
  // Each row names the only fields the flag may change: San Andreas natives change the byte at
  // 111, plus the alpha-used word when an 8888 texture loses alpha, while GTA III, Xbox and
  // Direct3D 8 natives change only the alpha-used word.
  const Row rows[] = {
      {{"San Andreas DXT1 given alpha", kSA, {saDxt1(), saDxt1()}}, 1, {{kFlagByteAt, 1}}},
      {{"San Andreas 8888 without alpha", kSA, {sa8888("sky", 8, 4), saDxt1()}}, 0, {{kAlphaWordAt, 4}, {kFlagByteAt, 1}}},
      {{"San Andreas R5G6B5 given alpha", kSA, {sa565("sand", 4, 2), saDxt1()}}, 1, {{kFlagByteAt, 1}}},
      {{"GTA III 32-bit without alpha", kGTA3, {gta3, gta3}}, 0, {{kAlphaWordAt, 4}}},
      {{"GTA III 4-bit palette without alpha", kGTA3, {pal4WithLevels(), pal4WithLevels()}}, 0, {{kAlphaWordAt, 4}}},
      {{"Direct3D 8 DXT1 in a San Andreas file given alpha", kSA, {d3d8Dxt1("old"), saDxt1()}}, 1, {{kAlphaWordAt, 4}}},
      {{"Xbox DXT1 given alpha", kXbox, {xboxDxt1(), xboxDxt1()}}, 1, {{kAlphaWordAt, 4}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.d.what);
    const Bytes file = row.d.file();
    txd::TxdTextures read = readWhole(file);
    // The new flag must differ from the one read, or no byte would have to change.
    ASSERT_NE(read.textures[0]->hasalpha, row.alpha);
    read.textures[0]->hasalpha = row.alpha;
    const Bytes saved = txd::writetxd(read.textures, row.d.version, {}, read.envelope);
    expectChangedOnlyIn(file, saved, row.fields);
    const txd::TxdTextures again = readWhole(saved);
    EXPECT_EQ(again.textures[0]->hasalpha, row.alpha);
    // After the re-read the picture must equal the one before the edit.
    EXPECT_TRUE(again.textures[0]->bitmap == read.textures[0]->bitmap);
  }
}

TEST(FieldEdits, RenameAlphasWritesTheAlphaNameFieldAlone) {
  // The reader shows "pagera" for the empty field; Rename alphas writes it.
  const Dictionary d{"GTA III 4-bit palette", kGTA3, {pal4WithLevels(), pal4WithLevels()}};
  const Bytes file = d.file();
  txd::TxdTextures read = readWhole(file);
  txd::renamealphas(read.textures);
  const Bytes saved = txd::writetxd(read.textures, d.version, {}, read.envelope);
  // The second native starts 28 plus the first chunk's size into the file, and its alpha name lies
  // 64 bytes further; renamealphas fills the field of both textures.
  const std::size_t second = kFirstNative + nativeChunks(file)[0].size();
  expectChangedOnlyIn(file, saved, {{kAlphaNameAt, 32}, {second + 64, 32}});
  EXPECT_EQ(std::string(saved.begin() + kAlphaNameAt, saved.begin() + kAlphaNameAt + 7), std::string("pagera\0", 7));
}

TEST(FieldEdits, AnotherGameKeepsTheLevelsOfUncompressedTextures) {
  struct Row {
    Dictionary d;
    std::uint32_t target;
  };
  // Each dictionary is saved with another game's version; the level counts, the 0x9000 raster
  // bits, the levels, pictures and palettes must survive.
  const Row rows[] = {
      {{"San Andreas 8888 of 3 levels and 565 of 2", kSA, {sa8888("sky", 8, 3), sa565("sand", 4, 2)}}, kVC},
      {{"GTA III 4-bit palette of 3 levels", kGTA3, {pal4WithLevels()}}, kSA},
      {{"San Andreas 8888 of 7 levels", kSA, {sa8888("sky", 64, 7)}}, kGTA3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.d.what);
    const txd::TxdTextures read = readWhole(row.d.file());
    const Bytes saved = txd::writetxd(read.textures, row.target, {}, read.envelope);
    const std::vector<Bytes> after = nativeChunks(saved);
    ASSERT_EQ(after.size(), row.d.natives.size());
    const txd::TxdTextures again = readWhole(saved);
    for (std::size_t i = 0; i < after.size(); ++i) {
      const Native& n = row.d.natives[i];
      SCOPED_TRACE(n.name);
      // Byte 109 of a chunk holds the level count: one for the first level plus each further one.
      EXPECT_EQ(after[i][109], 1 + n.levels.size());
      EXPECT_EQ(stream::loadU32(after[i].data() + 96) & 0x9000, n.raster & 0x9000);
      // A 4-bit palette is written as an 8-bit one, its indices as they were.
      const std::size_t palette = n.palette.empty() ? 0 : 1024;
      EXPECT_EQ(furtherLevels(after[i], palette), n.levels);
      EXPECT_TRUE(again.textures[i]->bitmap == read.textures[i]->bitmap);
      EXPECT_EQ(again.textures[i]->palette, read.textures[i]->palette);
      EXPECT_EQ(again.textures[i]->stored.levels.size(), n.levels.size());
    }
  }
}

TEST(FieldEdits, ChangedPixelsDropTheLevelsOfTheOldPicture) {
  txd::TxdTextures read = readWhole(Dictionary{"", kSA, {sa8888("sky", 8, 3)}}.file());
  // Flipping one byte of the first row makes the picture differ from the stored native, so it is
  // written anew.
  read.textures[0]->bitmap.scanLine(0)[0] ^= 0xFF;
  const Bytes chunk = nativeChunks(txd::writetxd(read.textures, kSA, {}, read.envelope))[0];
  EXPECT_EQ(chunk[109], 1);
  EXPECT_EQ(stream::loadU32(chunk.data() + 96) & 0x9000, 0u);
  // 8 by 8 at 4 bytes is 256 pixel bytes; with 112 bytes of headers and fields, 4 for the size
  // word and 12 for the extension header the chunk is 384 bytes, room for one level only.
  EXPECT_EQ(chunk.size(), 112 + 4 + 8 * 8 * 4 + 12u);
}

// Damaged dictionaries: what is wrong, and with which texture.
TEST(DamagedDictionaries, AreRefusedWithWhatIsWrongWhereItIsWrong) {
  const Bytes three = dictionaryFile(kVC, 0, {d3d8Dxt1("one"), d3d8Dxt1("two"), d3d8Dxt1("three")});
  const std::vector<Bytes> chunks = nativeChunks(three);
  // The third native starts after the 28 header bytes and the first two chunks.
  const std::size_t thirdChunk = kFirstNative + chunks[0].size() + chunks[1].size();
  auto cut = [&](std::size_t size) { return Bytes(three.begin(), three.begin() + static_cast<std::ptrdiff_t>(size)); };
  auto counting = [&](std::uint16_t count) {
    Bytes b = three;
    // Offset 24 holds the texture count in the dictionary's struct.
    stream::storeU16(b.data() + 24, count);
    return b;
  };
  struct Row {
    const char* what;
    Bytes file;
    std::size_t read;  // the textures read before the error
    const char* message;
  };
  // A cut exactly where the third native would begin is reported as a count mismatch, while a cut
  // two bytes into its chunk id is reported as a damaged header.
  const Row rows[] = {
      {"cut inside the first header", cut(kFirstNative + 50), 0, "The file ends inside the header of texture 1."},
      {"cut inside the third header", cut(thirdChunk + 20), 2, "The file ends inside the header of texture 3."},
      {"cut where the third native begins", cut(thirdChunk), 2, "The dictionary says 3 textures and holds 2."},
      {"cut inside the third chunk's id", cut(thirdChunk + 2), 2, "The file ends inside the header of texture 3."},
      {"a count one too high", counting(4), 3, "The dictionary says 4 textures and holds 3."},
      {"a count far too high", counting(40), 3, "The dictionary says 40 textures and holds 3."},
      {"a count one too high without a trailer", [&] {
         Bytes b = counting(4);
         b.resize(b.size() - 24);
         return b;
       }(), 3, "The dictionary says 4 textures and holds 3."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    stream::MemoryStream s(row.file);
    // The reader does not throw here: it reports complete as false, keeps the textures read before
    // the damage and stores the error, which the check rethrows to read its message.
    const txd::TxdTextures read = txd::readtxdtextures(s, txd::readtxdframe(row.file));
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.textures.size(), row.read);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(test_helpers::errorOf([&] { std::rethrow_exception(read.error); }), row.message);
  }
  // A texture native on its own (a template) cut inside its header.
  stream::MemoryStream alone(Bytes(three.begin() + 16, three.begin() + 16 + 100));
  txd::Ttxdimagepack t;
  // The 100 bytes taken from offset 16 end before a whole native header, and the message then
  // names no texture number.
  EXPECT_EQ(test_helpers::errorOf([&] { txd::readtexturenative(t, alone); }),
            "The file ends inside the header of a texture.");
}

TEST(DamagedDictionaries, ALevelCountBeyondTheChunkEndsWithTheChunk) {
  // Level counts of 255: the levels stop where the chunk sizes say the
  // native ends, and the textures behind it are read from their places.
  for (Native first : {sa8888("sky", 8, 3), saDxt3WithAlphaName()}) {
    SCOPED_TRACE(first.name);
    // A count of 255 is far more than the chunk holds, so the levels stop at the chunk end the
    // sizes give.
    first.mipmaps = 255;
    const Bytes file = dictionaryFile(kSA, 2, {first, saDxt1(), sa565("sand", 4, 2)});
    const txd::TxdTextures read = readWhole(file);
    ASSERT_EQ(read.textures.size(), 3u);
    EXPECT_EQ(read.textures[0]->stored.levels.size(), first.levels.size());
    EXPECT_EQ(read.textures[1]->texturename, "road");
    EXPECT_EQ(read.textures[2]->texturename, "sand");
    EXPECT_EQ(read.textures[2]->stored.levels.size(), 1u);
    // Saving again reproduces the file byte for byte, the count of 255 included.
    EXPECT_EQ(txd::writetxd(read.textures, kSA, {}, read.envelope), file);
  }
}

}  // namespace
