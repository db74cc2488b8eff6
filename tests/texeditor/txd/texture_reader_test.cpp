// The reader on hand-made texture natives: the alpha-word rules, mip levels,
// textures that cannot be real, and the header dump.

#include <gtest/gtest.h>

#include "platform/texts/texts.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/txd/window_hooks.h"

namespace {

using namespace txdtest;

// One compressed 4 x 4 texture: the header, data_size and one block.
std::vector<std::uint8_t> compressedNative(const RawHeader& h, std::size_t blockBytes = 8) {
  // Appends the data_size word equal to blockBytes and then that many zero bytes; callers pass 16
  // where the case expects a 16-byte block and keep the default 8 otherwise.
  auto b = h.bytes();
  appendU32(b, static_cast<std::uint32_t>(blockBytes));
  b.resize(b.size() + blockBytes, 0);
  return b;
}

// One row of the alpha-word table: the stored alpha_used word and compression code, then the dxt
// and hasalpha the reader must produce and whether the alpha name is derived from the texture name
// instead of kept as stored.
struct AlphaWordCase {
  std::uint32_t alphaUsed;
  std::uint8_t compression;
  // Expected.
  std::uint8_t dxt, hasalpha;
  bool derivedName;
};

TEST(TextureReader, AlphaWordDecidesCompressionAndAlpha) {
  const AlphaWordCase cases[] = {
      {0x31545844, 9, 1, 1, true},    // "DXT1" with alpha
      {0x31545844, 8, 1, 0, false},   // "DXT1"
      {0x31545844, 0, 1, 0, false},
      {0x33545844, 0, 3, 1, true},    // "DXT3"
      {0x15, 1, 0, 1, true},          // San Andreas uncompressed with alpha
      {0x16, 0, 0, 0, false},         // ... without
      {0x35545844, 0, 5, 1, true},    // "DXT5"
      {0x36545844, 0, 1, 0, false},   // any other word above 0x7FFF
      {0x8000, 3, 1, 0, false},
      {0x0, 3, 3, 0, false},          // other values: as the stored code says
      {0x1, 1, 1, 1, true},
      {0x103, 0, 0, 3, true},         // low byte kept, bit 0 derives the name
      {0x2, 0, 0, 2, false},
      {0x0, 0x0C, 1, 0, false},       // VC Xbox codes
      {0x1, 0x0F, 5, 1, true},
  };
  for (const AlphaWordCase& c : cases) {
    SCOPED_TRACE("alpha_used " + std::to_string(c.alphaUsed) + " code " + std::to_string(c.compression));
    RawHeader h;
    h.name = "Tree";
    h.alpha = "stored";
    h.alphaUsed = c.alphaUsed;
    h.compression = c.compression;
    h.bits = 16;
    std::vector<std::uint8_t> bytes;
    // Compressed cases get one 4 x 4 block, 8 bytes for dxt 1 and 16 otherwise; uncompressed cases
    // get 32 bytes, 4 x 4 pixels at 2 bytes for the 16 bits set above.
    if (c.dxt) {
      bytes = compressedNative(h, c.dxt == 1 ? 8 : 16);
    } else {
      bytes = h.bytes();
      appendU32(bytes, 32);
      bytes.resize(bytes.size() + 32, 0x11);
    }
    stream::MemoryStream s(bytes);
    txd::Ttxdimagepack t;
    txd::readtexturenative(t, s);
    EXPECT_EQ(t.dxt, c.dxt);
    EXPECT_EQ(t.hasalpha, c.hasalpha);
    // A derived name is the texture name with a appended, so Tree gives Treea.
    EXPECT_EQ(t.alphaname, c.derivedName ? "Treea" : "stored");
    // The alpha word is kept as stored, whatever it decided.
    EXPECT_EQ(t.alphaused, c.alphaUsed);
    // Compressed textures come out as a 32-bit picture whatever the stored bit depth; uncompressed
    // ones keep the 16 bits.
    EXPECT_EQ(t.bitmap.pixelFormat(), c.dxt ? PixelFormat::Bit32 : PixelFormat::Bit16);
    // Ending at the stream's end shows the reader took exactly the data_size bytes, no more and no
    // fewer.
    EXPECT_EQ(s.position(), bytes.size());
  }
}

TEST(TextureReader, FurtherMipLevelsArePassedOver) {
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
    RawHeader h;
    h.mipmaps = 4;
    h.compression = compressed ? 1 : 0;
    h.bits = compressed ? 16 : 32;
    auto bytes = compressed ? compressedNative(h) : h.bytes();
    if (!compressed) {
      // 64 bytes: 4 x 4 pixels at 4 bytes for 32 bits.
      appendU32(bytes, 64);
      bytes.resize(bytes.size() + 64, 0x22);
    }
    // mipmaps 4 means three levels after the first, sized 16, 4 and 4 here; the record named next
    // follows, so reading it by name shows the reader skipped exactly those levels.
    for (std::uint32_t level : {16u, 4u, 4u}) {
      appendU32(bytes, level);
      bytes.resize(bytes.size() + level, 0xEE);
    }
    RawHeader next;
    next.name = "next";
    next.compression = 1;
    append(bytes, compressedNative(next));
    stream::MemoryStream s(bytes);
    txd::Ttxdimagepack t;
    txd::readtexturenative(t, s);
    EXPECT_EQ(t.mipmapcount, 4);
    txd::readtexturenative(t, s);
    EXPECT_EQ(t.texturename, "next");
    EXPECT_EQ(s.position(), s.size());
  }
}

// The header promises 200 levels but only one size word follows, claiming 0xFFFFFFF0 bytes with a
// single byte present; the read must end at the stream's end without throwing, since nothing here
// catches.
TEST(TextureReader, MipLevelsRunningPastTheEndStopThere) {
  RawHeader h;
  h.mipmaps = 200;
  h.compression = 1;
  auto bytes = compressedNative(h);
  appendU32(bytes, 0xFFFFFFF0);
  bytes.push_back(1);
  stream::MemoryStream s(bytes);
  txd::Ttxdimagepack t;
  txd::readtexturenative(t, s);
  EXPECT_EQ(s.position(), s.size());
}

TEST(TextureReader, CompressedDataLargerThanThePictureIsKeptWhole) {
  // A 1 x 1 texture stores a whole block, more than its 4 pixel bytes.
  RawHeader tiny;
  tiny.width = tiny.height = 1;
  tiny.compression = 3;
  auto bytes = tiny.bytes();
  appendU32(bytes, 16);
  // dxtdata keeps all 16 bytes of the block even though the 1 x 1 picture has only one pixel, and
  // that pixel is decoded from the block.
  const std::uint8_t block[16] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  bytes.insert(bytes.end(), block, block + 16);
  stream::MemoryStream s(bytes);
  txd::Ttxdimagepack t;
  txd::readtexturenative(t, s);
  EXPECT_EQ(t.dxtdata.size(), 16u);
  EXPECT_EQ(t.bitmap.pixel(0, 0), (bitmap::Color{255, 0, 0, 255}));
}

TEST(TextureReader, TexturesThatCannotBeRealAreRefusedAndTheRecordIsKept) {
  struct Refusal {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  // Builds a record whose data_size word and actual byte count can differ, so a size claim is
  // checked against what the stream holds.
  auto with = [](RawHeader h, std::uint32_t dataSize, std::size_t dataBytes) {
    auto b = h.bytes();
    appendU32(b, dataSize);
    b.resize(b.size() + dataBytes, 0);
    return b;
  };
  RawHeader depth24;
  depth24.bits = 24;
  RawHeader wide;
  wide.width = 5000;
  RawHeader wideCompressed = wide;
  wideCompressed.compression = 1;
  RawHeader big;
  big.width = big.height = 4096;
  RawHeader eight;
  // An 8-bit header with nothing after it, so the palette read runs out first.
  eight.bits = 8;
  RawHeader compressed;
  compressed.compression = 1;
  // A crafted record: a 4096 x 4096 DXT1 picture from 128 bytes of data.
  RawHeader crafted;
  // 4096 x 4096 in DXT1 is 1024 x 1024 blocks of 8 bytes, 8388608 bytes, against the 128 the
  // data_size word gives.
  crafted.width = crafted.height = 4096;
  crafted.compression = 1;
  const Refusal refusals[] = {
      {"bit depth 24", with(depth24, 48, 48), "its bit depth 24 is not 8, 16 or 32."},
      {"width 5000", with(wide, 80000, 80000), "its size 5000 x 4 is larger than 4096 x 4096."},
      {"compressed width 5000", with(wideCompressed, 8, 8), "its size 5000 x 4"},
      {"rows past the end", with(big, 64, 64), "its pixel data runs past the end of the file."},
      {"data size past the end", with(RawHeader{}, 0x7FFFFFFF, 64), "its pixel data runs past the end"},
      {"palette past the end", eight.bytes(), "its palette runs past the end of the file."},
      {"compressed data past the end", with(compressed, 1000, 5), "its pixel data runs past the end of the file."},
      {"compressed data short of its picture", with(compressed, 5, 5),
       "its pixel data is shorter than its size 4 x 4 needs."},
      {"crafted small record", with(crafted, 128, 128), "its pixel data is shorter than its size 4096 x 4096 needs."},
  };
  // Each refusal must throw texts::Error whose text starts with The texture and a quoted name and
  // contains the listed phrase, and must leave the record's name and picture as they were.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    txd::Ttxdimagepack t;
    t.texturename = "before";
    const auto pixelsBefore = t.bitmap;
    stream::MemoryStream s(r.bytes);
    try {
      txd::readtexturenative(t, s);
      // Reaching here means the bad record was accepted.
      ADD_FAILURE() << "read";
    } catch (const texts::Error& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.rfind("The texture \"", 0), 0u) << m;
      EXPECT_NE(m.find(r.message), std::string::npos) << m;
    }
    EXPECT_EQ(t.texturename, "before");
    EXPECT_TRUE(t.bitmap == pixelsBefore);
  }
}

// Installs the dialogs and the header dump for one test.
struct HeaderDumpOn {
  // The destructor undoes every setting, so a failing assertion, which returns from the test,
  // still leaves later tests with no dialogs installed and the dump off.
  explicit HeaderDumpOn(dialogs::Dialogs& d) {
    dialogs::setCurrent(&d);
    txd::showheaders = true;
    txd::abortload = false;
  }
  ~HeaderDumpOn() {
    txd::showheaders = false;
    txd::abortload = false;
    dialogs::setCurrent(nullptr);
  }
};

TEST(TextureReader, HeaderDumpShowsTheStoredFieldsAndAsksToGoOn) {
  dialogs::ScriptedDialogs d;
  HeaderDumpOn on(d);
  // Answers are used in order: Yes for the first record, No for the second.
  d.answer(dialogs::Button::Yes);
  d.answer(dialogs::Button::No);

  RawHeader h;
  h.name = "caf\xE9";
  h.alpha = "mask";
  h.alphaUsed = 0x31545844;
  h.compression = 9;
  h.bits = 16;
  const auto bytes = compressedNative(h);
  stream::MemoryStream s(bytes);
  // Writing the same bytes at the end puts two copies of the record in the stream.
  s.seek(s.size());
  s.write(bytes);
  s.seek(0);
  txd::Ttxdimagepack t;
  txd::readtexturenative(t, s);
  // Yes leaves abortload clear; No sets it, yet the second record is still read in full.
  EXPECT_FALSE(txd::abortload);
  txd::readtexturenative(t, s);
  EXPECT_TRUE(txd::abortload);
  EXPECT_EQ(t.texturename, "caf\xE9") << "the texture refused stays read";

  ASSERT_EQ(d.messages().size(), 2u);
  EXPECT_EQ(d.messages()[0].kind, dialogs::Kind::Confirmation);
  EXPECT_EQ(d.messages()[0].buttons, (std::vector<dialogs::Button>{dialogs::Button::Yes, dialogs::Button::No}));
  // Every stored header field is listed in order, alpha_used in decimal (0x31545844 is 827611204),
  // and the name's byte 0xE9 appears as the two bytes C3 A9 in the text.
  EXPECT_EQ(d.messages()[0].text,
            "RwTxdExt - 3\nRWVersion - 0\ntexturecount - 0\ndummy - 0\nsplit - 21\nSizeOfTextureNative - 0\n"
            "RWVersiona - 0\nTxdStruct - 0\nSizeOfTxdStruct - 0\nRWVersionb - 0\nTXDVersion - 0\nspecial - 0\n"
            "name - caf\xC3\xA9\nalpha - mask\nimage_flags - 0\nalpha_used - 827611204\nwidth - 4\nheight - 4\n"
            "BitsPerPixel - 16\nmipmaps - 1\nset_to_4 - 4\ndxtcompression - 9\ndata_size - 8\n"
            "\nDo you wish to continue loading file?");
}

TEST(TextureReader, CompressedTexturesShowTheLibraryInTheProgressLabel) {
  std::vector<std::string> labels;
  int messageRuns = 0;
  // Hooks record each label and each message pump; they are cleared before the assertions so a
  // failing assertion cannot leave them pointing at this test's locals.
  txd::setprogresslabel = [&](const std::string& text) { labels.push_back(text); };
  txd::processmessages = [&] { ++messageRuns; };
  RawHeader h;
  h.compression = 1;
  auto bytes = compressedNative(h);
  RawHeader plain;
  append(bytes, plain.bytes());
  appendU32(bytes, 64);
  bytes.resize(bytes.size() + 64, 0);
  stream::MemoryStream s(bytes);
  txd::Ttxdimagepack t;
  txd::readtexturenative(t, s);
  txd::readtexturenative(t, s);
  txd::setprogresslabel = nullptr;
  txd::processmessages = nullptr;
  // Only the compressed first record sets a label and pumps messages; the plain second one does
  // neither.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].rfind("libdxt", 0), 0u) << labels[0];
  EXPECT_EQ(messageRuns, 1);
}

}  // namespace
