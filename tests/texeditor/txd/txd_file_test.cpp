// The dictionary file: dictionaries laid out by another writer, opened and
// saved again; the empty dictionary; reads that stop early; the limits; the
// atomic save.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_helpers.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/txd/txd_file.h"

namespace {

using namespace txdtest;
using Bytes = std::vector<std::uint8_t>;

// Short names for the three game version words the cases reuse, and the alpha_used words for DXT1
// and DXT3.
constexpr std::uint32_t kGTA3 = txd::kVersionGTA3, kVC = txd::kVersionGTAVC, kSA = txd::kVersionSanAndreas;
constexpr std::uint32_t kDXT1 = 0x31545844, kDXT3 = 0x33545844;

// A byte copy of txd::sadxtalphafill, used as glass's raw alpha field so the save must give back
// those exact bytes.
Bytes fill() { return Bytes(txd::sadxtalphafill.begin(), txd::sadxtalphafill.end()); }

// A GTA3 32 x 32 32-bit texture without alpha, as this format's rules store it.
Native gta3Wall() {
  Native n;
  n.name = "wall";
  n.width = n.height = 32;
  // 32 x 32 pixels at 4 bytes is 4096 data bytes.
  n.data = pattern(32 * 32 * 4, 1);
  return n;
}

// The same texture as the San Andreas rules store it, keeping its filter word.
Native saWall(std::uint32_t filter = 0x1101) {
  Native n = gta3Wall();
  n.platform = 9;
  n.filter = filter;
  // alpha_used 0x16 is the uncompressed-without-alpha word in the reader's table.
  n.alphaUsed = 0x16;
  return n;
}

// San Andreas textures as another writer stores them; the DXT1 one has two
// further mip levels.
std::vector<Native> saCar(bool withLevels) {
  Native body;
  body.platform = 9;
  body.filter = 0x1101;
  body.name = "carbody";
  body.raster = 0x200;
  body.alphaUsed = kDXT1;
  body.width = body.height = 64;
  body.depth = 16;
  body.compression = 8;
  // 64 x 64 DXT1 is 16 x 16 blocks of 8 bytes, 2048 bytes; the further levels at 32 and 16 pixels
  // take 512 and 128.
  body.data = pattern(2048, 2);
  if (withLevels) body.levels = {pattern(512, 3), pattern(128, 4)};

  // glass starts as a copy of body, so its levels are cleared below; 32 x 32 DXT3 is 8 x 8 blocks
  // of 16 bytes, 1024.
  Native glass = body;
  glass.name = "glass";
  glass.alpha = fill();
  glass.raster = 0x300;
  glass.alphaUsed = kDXT3;
  glass.width = glass.height = 32;
  glass.compression = 9;
  glass.data = pattern(1024, 5);
  glass.levels.clear();

  Native light;
  light.platform = 9;
  light.filter = 0x1101;
  light.name = "light";
  light.setAlpha("lighta");
  light.raster = 0x500;
  light.alphaUsed = 0x15;
  light.width = light.height = 16;
  light.compression = 1;
  light.data = pattern(16 * 16 * 4, 6);
  return {body, glass, light};
}

// Vice City textures of every kind, in list order. The 32-bit one carries
// another writer's filter word.
std::vector<Native> vcMixed(std::uint32_t lastFilter) {
  Native sign;
  sign.filter = 0x1102;
  sign.name = "sign";
  sign.raster = 0x2600;
  sign.width = 16;
  sign.height = 8;
  sign.depth = 8;
  // 256 palette entries of 4 bytes, then one byte per pixel for 16 x 8.
  sign.palette = pattern(1024, 7);
  sign.data = pattern(16 * 8, 8);

  Native window;
  window.filter = 0x1106;
  window.name = "window";
  window.setAlpha("windowa");
  window.raster = 0x300;
  window.alphaUsed = 1;
  window.width = window.height = 8;
  window.depth = 16;
  // 8 x 8 DXT3 is 2 x 2 blocks of 16 bytes, 64 bytes.
  window.compression = 3;
  window.data = pattern(64, 9);

  Native pipe;
  pipe.filter = 0x1106;
  pipe.name = "pipe";
  pipe.setAlpha("pipea");
  pipe.raster = 0x300;
  pipe.alphaUsed = 1;
  pipe.width = 8;
  pipe.height = 4;
  pipe.depth = 16;
  pipe.data = pattern(8 * 4 * 2, 10);

  Native dirt;
  dirt.filter = lastFilter;
  dirt.name = "dirt";
  dirt.data = pattern(4 * 4 * 4, 11);
  return {sign, window, pipe, dirt};
}

Native unknownTarget16() {
  Native n;
  n.filter = 0x1106;
  n.name = "grate";
  n.raster = 0x200;
  n.depth = 16;
  n.data = pattern(4 * 4 * 2, 12);
  return n;
}

// One file to open and save; version is empty when the file is too short to hold one.
struct OpenSaveCase {
  const char* what;
  Bytes file;
  // Expected of the open.
  std::optional<std::uint32_t> version;
  bool empty;
  int count;
  std::vector<std::string> names;
  // The save: for this target (the version read when none), giving these bytes.
  std::optional<std::uint32_t> saveAs;
  Bytes saved;
};

std::vector<OpenSaveCase> openSaveCases() {
  const Bytes emptySA = dictionaryFile(kSA, 2, {});
  Bytes padded = dictionaryFile(kGTA3, 0, {});
  padded.resize(52, 0xEE);  // the size word says 28: empty, whatever follows
  // Size word 40 with a count of 0: not empty by the size word, yet nothing to read; both this and
  // padded save back as the plain empty dictionary.
  Bytes countZero = dictionaryFile(kGTA3, 0, {});
  countZero.resize(52, 0);
  stream::storeU32(countZero.data() + 4, 40);
  // The GTA3 wall saved for San Andreas comes out as saWall with filter word 0; the 8-byte file
  // has no version, so it is saved as the 40-byte empty San Andreas dictionary.
  return {
      {"GTA3 32x32 32-bit", dictionaryFile(kGTA3, 0, {gta3Wall()}), kGTA3, false, 1, {"wall"}, {},
       dictionaryFile(kGTA3, 0, {gta3Wall()})},
      {"GTA3 saved for San Andreas", dictionaryFile(kGTA3, 0, {gta3Wall()}), kGTA3, false, 1, {"wall"}, kSA,
       dictionaryFile(kSA, 2, {saWall(0)})},
      {"San Andreas DXT1 with mip levels, DXT3, 32-bit with alpha", dictionaryFile(kSA, 2, saCar(true)), kSA, false,
       3, {"carbody", "glass", "light"}, {}, dictionaryFile(kSA, 2, saCar(true))},
      {"Vice City 8-bit, DXT3, 16-bit, 32-bit in list order", dictionaryFile(kVC, 0, vcMixed(0x1106)), kVC, false,
       4, {"sign", "window", "pipe", "dirt"}, {}, dictionaryFile(kVC, 0, vcMixed(0x1106))},
      {"unknown version word kept", dictionaryFile(0x1005FFFF, 0, {unknownTarget16()}), 0x1005FFFF, false, 1,
       {"grate"}, {}, dictionaryFile(0x1005FFFF, 0, {unknownTarget16()})},
      {"40-byte empty San Andreas dictionary", emptySA, kSA, true, 0, {}, {}, emptySA},
      {"size word 28 in a longer file", padded, kGTA3, true, 0, {}, {}, dictionaryFile(kGTA3, 0, {})},
      {"count 0 in a longer file", countZero, kGTA3, false, 0, {}, {}, dictionaryFile(kGTA3, 0, {})},
      {"file too short for a version word", Bytes(8, 0), std::nullopt, true, 0, {}, kSA, emptySA},
  };
}

TEST(TxdFile, OpenAndSaveDictionariesOfOtherWriters) {
  for (const OpenSaveCase& c : openSaveCases()) {
    SCOPED_TRACE(c.what);
    const txd::TxdFrame frame = txd::readtxdframe(c.file);
    EXPECT_EQ(frame.version, c.version);
    EXPECT_EQ(frame.empty, c.empty);
    EXPECT_EQ(frame.count, c.count);

    stream::MemoryStream s(c.file);
    int calls = 0;
    std::size_t lastPosition = 0;
    // The callback must get indices 0, 1, 2 in order, with a stream position that grows each time.
    const txd::TxdTextures read = txd::readtxdtextures(s, frame, [&](int index, std::size_t position) {
      EXPECT_EQ(index, calls++);
      EXPECT_GT(position, lastPosition);
      lastPosition = position;
    });
    // A read error is rethrown so the case fails with its message.
    if (read.error) std::rethrow_exception(read.error);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(calls, c.count);
    std::vector<std::string> names;
    for (const auto& t : read.textures) names.push_back(t->texturename);
    EXPECT_EQ(names, c.names);
    // The last texture ends where the trailer begins.
    if (c.count > 0) {
      EXPECT_EQ(lastPosition, c.file.size() - 24);
    }

    // Target: the case's saveAs, else the version read, else San Andreas for a file with none.
    const std::uint32_t target = c.saveAs.value_or(c.version.value_or(kSA));
    int written = 0;
    const Bytes saved = txd::writetxd(read.textures, target, [&](int index) { EXPECT_EQ(index, written++); });
    EXPECT_EQ(written, c.count);
    EXPECT_EQ(saved, c.saved);
    // The header words of every save.
    ASSERT_GE(saved.size(), txd::kEmptyDictionarySize);
    // Header words: 0x16 at 0, the size past the first 12 bytes at 4, the version at 8 and 20, the
    // 16-bit count at 24, and 2 at 26 only for San Andreas.
    EXPECT_EQ(u32(saved, 0), 0x16u);
    EXPECT_EQ(u32(saved, 4), saved.size() - 12);
    EXPECT_EQ(u32(saved, 8), target);
    EXPECT_EQ(u32(saved, 20), target);
    EXPECT_EQ(u16(saved, 24), c.count);
    EXPECT_EQ(u16(saved, 26), target == kSA ? 2 : 0);
  }
}

TEST(TxdFile, OneGta3TextureIs4264BytesAndSanAndreasHasItsDeviceAndPlatform) {
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> one;
  one.push_back(std::make_unique<txd::Ttxdimagepack>());  // 32 x 32, 32 bits
  const Bytes gta3 = txd::writetxd(one, kGTA3);
  // 4264 = 40 bytes of empty dictionary + 124-byte texture header + 4-byte data_size + 4096 pixel
  // bytes; the size word at 4 is 4264 - 12 = 4252.
  ASSERT_EQ(gta3.size(), 4264u);
  EXPECT_EQ(u32(gta3, 4), 4252u);
  EXPECT_EQ(u32(gta3, 8), kGTA3);
  EXPECT_EQ(u32(gta3, 20), kGTA3);
  EXPECT_EQ(u16(gta3, 24), 1);
  EXPECT_EQ(u16(gta3, 26), 0);
  const Bytes sa = txd::writetxd(one, kSA);
  EXPECT_EQ(u16(sa, 26), 2);
  EXPECT_EQ(u32(sa, 16 + 36), 9u) << "TXDVersion";
  // The 40-byte empty dictionary, which an open reports as empty.
  const Bytes empty = txd::writetxd({}, kSA);
  EXPECT_EQ(empty, (Bytes{0x16, 0, 0, 0, 28, 0, 0, 0, 0xFF, 0xFF, 0x03, 0x18, 1, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0x03,
                          0x18, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x03, 0x18}));
  EXPECT_TRUE(txd::readtxdframe(empty).empty);
}

// Header dump answers for the reads below; the dump is switched off after.
struct DumpAnswers {
  dialogs::ScriptedDialogs dialogs;
  // Members are built in declaration order, so installed is given dialogs after it exists.
  dialogs::ScriptedDialogs::Installed installed{dialogs};
  explicit DumpAnswers(std::initializer_list<dialogs::Button> answers) {
    for (auto a : answers) dialogs.answer(a);
    txd::showheaders = true;
  }
  ~DumpAnswers() {
    txd::showheaders = false;
    txd::abortload = false;
  }
};

TEST(TxdFile, ReadsThatStopEarlyAreIncompleteAndKeepWhatWasRead) {
  const Bytes whole = dictionaryFile(kVC, 0, vcMixed(0));
  {
    SCOPED_TRACE("header dump answered No at the third texture");
    // Yes, Yes, No: the No at the third header stops the read after two textures, with no error.
    DumpAnswers answers{dialogs::Button::Yes, dialogs::Button::Yes, dialogs::Button::No};
    txd::abortload = true;  // left from an earlier open: cleared first
    stream::MemoryStream s(whole);
    const auto read = txd::readtxdtextures(s, txd::readtxdframe(whole));
    EXPECT_FALSE(read.error);
    EXPECT_FALSE(read.complete);
    ASSERT_EQ(read.textures.size(), 2u);
    EXPECT_EQ(read.textures[1]->texturename, "window");
  }
  {
    SCOPED_TRACE("a texture that cannot be read");
    Bytes broken = whole;
    // The third texture's depth becomes 7 bits.
    const std::size_t third = broken.size() - 24 - (4 * 4 * 4 + 4 + 124) - (8 * 4 * 2 + 4 + 124);
    ASSERT_EQ(broken[third + 120], 16);
    broken[third + 120] = 7;
    stream::MemoryStream s(broken);
    const auto read = txd::readtxdtextures(s, txd::readtxdframe(broken));
    EXPECT_FALSE(read.complete);
    ASSERT_EQ(read.textures.size(), 2u);
    ASSERT_TRUE(read.error);
    // The error names pipe, and the two textures before it are kept.
    EXPECT_NE(test_helpers::errorOf([&] { std::rethrow_exception(read.error); }).find("\"pipe\""), std::string::npos);
  }
  {
    SCOPED_TRACE("a count beyond the textures the file holds");
    Bytes cut = dictionaryFile(kGTA3, 0, {gta3Wall()});
    // Count word set to 2 with one texture present: the first is kept and the missing second gives
    // an error.
    stream::storeU16(cut.data() + 24, 2);
    stream::MemoryStream s(cut);
    const auto read = txd::readtxdtextures(s, txd::readtxdframe(cut));
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.textures.size(), 1u);
    EXPECT_TRUE(read.error);
  }
}

TEST(TxdFile, NoMoreThan2048TexturesAreOpenedOrSaved) {
  Bytes file = dictionaryFile(kSA, 2, {saWall()});
  // 2048 opens; 2049 and 65535 are refused by the frame read with the count in the message.
  for (std::uint16_t count : {2048, 2049, 65535}) {
    stream::storeU16(file.data() + 24, count);
    const std::string error = test_helpers::errorOf([&] { txd::readtxdframe(file); });
    const std::string expected = count == 2048 ? "<no error>"
                                               : "The dictionary holds " + std::to_string(count) +
                                                     " textures; at most 2048 can be opened.";
    EXPECT_EQ(error, expected);
  }
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> many;
  for (int i = 0; i < 2049; ++i) {
    many.push_back(std::make_unique<txd::Ttxdimagepack>());
    many.back()->bitmap = bitmap::Bitmap(4, 4, bitmap::PixelFormat::Bit32);
  }
  EXPECT_EQ(test_helpers::errorOf([&] { txd::writetxd(many, kSA); }),
            "A dictionary holds at most 2048 textures; 2049 cannot be saved.");
  // The first 2048 of the same list save, with 2048 in the count word.
  EXPECT_EQ(u16(txd::writetxd(std::span(many).first(2048), kSA), 24), 2048);
}

TEST(TxdFile, AFailedSaveLeavesTheFileAsItWas) {
  const auto dir = test_helpers::freshDir(TEST_BINARY_DIR, "txd_save");
  const std::string path = (dir / "cars.txd").string();
  const Bytes before = dictionaryFile(kSA, 2, saCar(true));
  stream::writeFileAtomic(path, before);

  std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
  textures.push_back(std::make_unique<txd::Ttxdimagepack>());
  // A 24-bit bitmap in the second texture makes the save fail; the old file must stay and the
  // directory hold only it, so no temporary file is left.
  textures.push_back(std::make_unique<txd::Ttxdimagepack>());
  textures.back()->texturename = "deep";
  textures.back()->bitmap = bitmap::Bitmap(4, 4, bitmap::PixelFormat::Bit24);
  EXPECT_NE(test_helpers::errorOf([&] { txd::savetxdfile(path, textures, kSA); }), "<no error>");
  EXPECT_EQ(stream::readFile(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file stays";

  textures.pop_back();
  txd::savetxdfile(path, textures, kSA);
  EXPECT_EQ(stream::readFile(path), txd::writetxd(textures, kSA));
  // A path inside a directory that does not exist fails too.
  EXPECT_NE(test_helpers::errorOf([&] { txd::savetxdfile((dir / "missing" / "a.txd").string(), textures, kSA); }),
            "<no error>");

  // A write-protected dictionary is refused and kept.
  stream::writeFileAtomic(path, before);
  // With only read permission the save is refused with a message starting Cannot create file, and
  // the bytes stay.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(test_helpers::errorOf([&] { txd::savetxdfile(path, textures, kSA); }).rfind("Cannot create file", 0), 0u);
  EXPECT_EQ(stream::readFile(path), before);
}

TEST(TxdFile, GameTargetsAndTheVersionText) {
  const std::pair<std::uint32_t, int> targets[] = {
      {kGTA3, 0}, {kVC, 1}, {kSA, 2}, {txd::kVersionVCXbox, 3}, {0x1005FFFF, 2}, {0, 2}};
  for (const auto& [version, index] : targets) EXPECT_EQ(txd::gametarget(version), index) << version;
  // The two words give texts that differ only in the library number.
  EXPECT_EQ(txd::versiontext(kSA), "Renderware 3.15.15 - binary: 63 library: 6147");
  EXPECT_EQ(txd::versiontext(kGTA3), "Renderware 3.15.15 - binary: 63 library: 2048");
}

}  // namespace
