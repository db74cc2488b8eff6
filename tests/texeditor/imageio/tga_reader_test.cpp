// The TGA reader: decoding of both image types, the BMP files it writes and
// its refusals.
#include "texeditor/imageio/tga_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/bitmap/bmp.h"
#include "platform/texts/texts.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/imageio/test_files.h"

namespace {

using bitmap::Color;
using imageio_test::TempDir;
using imageio_test::tgaFile;

// Pixel i of a test picture, as B, G, R, A bytes.
std::vector<std::uint8_t> filePixel(int i, int bytes) {
  // The bytes are B 10+i, G 100+i, R 200+i and A 50+i, each wrapping at 256. Resizing to 3 drops
  // the alpha for 24-bit pictures, so pixel 2 is 12, 102, 202, with 52 added at 32 bits.
  std::vector<std::uint8_t> p = {static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(100 + i),
                                 static_cast<std::uint8_t>(200 + i), static_cast<std::uint8_t>(50 + i)};
  p.resize(static_cast<std::size_t>(bytes));
  return p;
}

// width x height pixels in file order, uncompressed.
std::vector<std::uint8_t> rawPixels(int count, int bytes) {
  // Pixels 0 to count-1 are laid back to back, count * bytes bytes in all.
  std::vector<std::uint8_t> out;
  for (int i = 0; i < count; ++i) {
    auto p = filePixel(i, bytes);
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// Type 2 with descriptor 0 stores the bottom row first. The alpha file takes the colour path with
// an 'a' before its extension, and it shows each pixel's alpha byte as grey.
TEST(TgaReader, ThirtyTwoBitFileGivesColourAndAlphaFilesInStoredRowOrder) {
  dialogs::InstalledOkDialogs dlg;
  TempDir dir;
  const int w = 3, h = 2;
  imageio_test::writeBytes(dir.file("in.tga"), tgaFile(2, w, h, 32, rawPixels(w * h, 4)));
  ASSERT_TRUE(imageio::LoadTGA(dir.file("in.tga"), dir.file("test.bmp"), true));
  EXPECT_TRUE(dlg.messages().empty());

  bitmap::Bitmap colour = bitmap::loadBmpFile(dir.file("test.bmp"));
  bitmap::Bitmap alpha = bitmap::loadBmpFile(dir.file("testa.bmp"));
  ASSERT_EQ(colour.pixelFormat(), bitmap::PixelFormat::Bit24);
  ASSERT_EQ(alpha.pixelFormat(), bitmap::PixelFormat::Bit24);
  ASSERT_EQ(colour.width(), w);
  ASSERT_EQ(colour.height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // BMP row y holds stored row y: the file's first (bottom) row on top.
      auto p = filePixel(w * y + x, 4);
      // The colour BMP carries the file's bytes in the order p[2], p[1], p[0], with a zero fourth
      // byte.
      EXPECT_EQ(colour.pixel(x, y), (Color{p[2], p[1], p[0], 0})) << x << "," << y;
      EXPECT_EQ(alpha.pixel(x, y), (Color{p[3], p[3], p[3], 0})) << x << "," << y;
    }
}

// Descriptor 0x08 declares eight alpha bits, and 0x28 adds bit 0x20, which means top row first.
// The reader must turn both files into byte-identical BMPs, for colour and for alpha.
TEST(TgaReader, TopFirstFileComesOutLikeTheSamePictureStoredBottomFirst) {
  dialogs::InstalledOkDialogs dlg;
  TempDir dir;
  const int w = 2, h = 3;
  // The same picture in both row orders.
  std::vector<std::uint8_t> bottomFirst = rawPixels(w * h, 4), topFirst;
  // Copies the bottom-first rows from last to first, w * 4 bytes each, which gives the top-first
  // layout.
  for (int row = h - 1; row >= 0; --row)
    topFirst.insert(topFirst.end(), bottomFirst.begin() + row * w * 4, bottomFirst.begin() + (row + 1) * w * 4);
  imageio_test::writeBytes(dir.file("bottom.tga"), tgaFile(2, w, h, 32, bottomFirst, 0x08));
  imageio_test::writeBytes(dir.file("top.tga"), tgaFile(2, w, h, 32, topFirst, 0x28));
  ASSERT_TRUE(imageio::LoadTGA(dir.file("bottom.tga"), dir.file("b.bmp"), true));
  ASSERT_TRUE(imageio::LoadTGA(dir.file("top.tga"), dir.file("t.bmp"), true));
  EXPECT_EQ(imageio_test::readBytes(dir.file("b.bmp")), imageio_test::readBytes(dir.file("t.bmp")));
  EXPECT_EQ(imageio_test::readBytes(dir.file("ba.bmp")), imageio_test::readBytes(dir.file("ta.bmp")));
}

TEST(TgaReader, TwentyFourBitFileGivesOnlyTheColourFile) {
  dialogs::InstalledOkDialogs dlg;
  TempDir dir;
  // At 24 bits no pixel has an alpha byte, so no alpha file is written.
  imageio_test::writeBytes(dir.file("in.tga"), tgaFile(2, 2, 2, 24, rawPixels(4, 3)));
  ASSERT_TRUE(imageio::LoadTGA(dir.file("in.tga"), dir.file("test.bmp"), true));
  EXPECT_TRUE(std::filesystem::exists(dir.file("test.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("testa.bmp")));
  bitmap::Bitmap colour = bitmap::loadBmpFile(dir.file("test.bmp"));
  // Pixel 3 of a 2 x 2 picture sits at (1, 1), since its index is w * y + x.
  auto p = filePixel(3, 3);
  EXPECT_EQ(colour.pixel(1, 1), (Color{p[2], p[1], p[0], 0}));
}

// In type 10, a packet byte with the top bit set starts a run, and its low seven bits plus one
// give the run's length. Otherwise those bits plus one count the raw pixels that follow. Each slot
// holds four bytes with the file's first and third bytes swapped, so 1, 2, 3, 4 becomes 3, 2, 1,
// 4.
TEST(TgaReader, RunAndRawPacketsFillTheirSlots) {
  dialogs::InstalledOkDialogs dlg;
  // 0x83: one pixel for four slots; 0x02: three raw pixels.
  std::vector<std::uint8_t> data = {0x83, 1, 2, 3, 4, 0x02, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
  auto image = imageio::decodetga(tgaFile(10, 7, 1, 32, data), "rle.tga");
  ASSERT_TRUE(image);
  const std::vector<std::uint8_t> want = {3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4,
                                          12, 11, 10, 13, 22, 21, 20, 23, 32, 31, 30, 33};
  EXPECT_EQ(image->slots, want);
  EXPECT_TRUE(dlg.messages().empty());
}

// Both streams hold six pixels for four slots. The surplus is dropped without a message, which
// leaves 4 slots of 4 bytes even for a 24-bit file.
TEST(TgaReader, LastPacketPastThePictureIsCut) {
  dialogs::InstalledOkDialogs dlg;
  // A run of 6 and a raw packet of 4 for a picture of 2 x 2: only 4 slots.
  for (auto data : {std::vector<std::uint8_t>{0x85, 1, 2, 3}, std::vector<std::uint8_t>{0x01, 1, 2, 3, 4, 5, 6, 0x03, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9}}) {
    auto image = imageio::decodetga(tgaFile(10, 2, 2, 24, data), "rle.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->slots.size(), 16u);
  }
  EXPECT_TRUE(dlg.messages().empty());
}

TEST(TgaReader, RunLengthFileGivesTheSameBmpAsTheUncompressedOne) {
  dialogs::InstalledOkDialogs dlg;
  TempDir dir;
  // 4 x 2, 24 bits: a raw packet of 3, a run of 2, a raw packet of 3.
  std::vector<std::uint8_t> raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  // Raw packet 0x02 is three pixels and run 0x81 is two copies of 9, 9, 9. With the last raw
  // packet that makes eight pixels, the same as the uncompressed data.
  std::vector<std::uint8_t> rle = {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x81, 9, 9, 9,
                                   0x02, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  imageio_test::writeBytes(dir.file("raw.tga"), tgaFile(2, 4, 2, 24, raw));
  imageio_test::writeBytes(dir.file("rle.tga"), tgaFile(10, 4, 2, 24, rle));
  ASSERT_TRUE(imageio::LoadTGA(dir.file("raw.tga"), dir.file("raw.bmp"), true));
  ASSERT_TRUE(imageio::LoadTGA(dir.file("rle.tga"), dir.file("rle.bmp"), true));
  EXPECT_EQ(imageio_test::readBytes(dir.file("raw.bmp")), imageio_test::readBytes(dir.file("rle.bmp")));
}

TEST(TgaReader, ImageIdIsSkipped) {
  dialogs::InstalledOkDialogs dlg;
  auto file = tgaFile(2, 1, 1, 32, {5, 6, 7, 8}, 0, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
  // The 18 header bytes plus the 5-byte id put the first pixel byte at offset 23.
  ASSERT_EQ(file[23], 5);  // the first pixel byte
  auto image = imageio::decodetga(file, "id.tga");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->slots, (std::vector<std::uint8_t>{7, 6, 5, 8}));
}

// Each case holds a label for the trace, the bytes to write and the expected message.
struct Refusal {
  const char* name;
  std::vector<std::uint8_t> file;
  std::string text;  // with %s for the path
};

TEST(TgaReader, RefusedFilesShowTheirMessageAndWriteNothing) {
  // A 2 x 2 picture at 32 bits needs 16 pixel bytes but gets 15. Raw packet 0x03 needs four 3-byte
  // pixels but gets two. Run 0x81 covers two of three slots. 0xFF is a single run of 128 against
  // 4096 * 4096 slots.
  const std::vector<Refusal> cases = {
      {"colour-mapped type", tgaFile(1, 2, 2, 8, std::vector<std::uint8_t>(4)),
       "Couldn't load \"%s\". Only 24 and 32bit TGA supported."},
      {"grey type", tgaFile(3, 2, 2, 8, std::vector<std::uint8_t>(4)),
       "Couldn't load \"%s\". Only 24 and 32bit TGA supported."},
      {"colour map on a true-colour file", tgaFile(2, 1, 1, 24, {1, 2, 3}, 0, 1),
       "Couldn't load \"%s\". Colormapped TGA files not supported."},
      {"16-bit", tgaFile(2, 2, 2, 16, std::vector<std::uint8_t>(8)),
       "Couldn't load \"%s\". Only 24 and 32 bit TGA files supported."},
      {"type 2 cut short", tgaFile(2, 2, 2, 32, std::vector<std::uint8_t>(15)),
       "Couldn't read file \"%s\": it ends before the pixels of its 2 x 2 picture do."},
      {"image id past the end", tgaFile(2, 1, 1, 24, {}, 0, 0, {1, 2, 3}),
       "Couldn't read file \"%s\": it ends before the pixels of its 1 x 1 picture do."},
      {"type 10 ends inside a raw packet", tgaFile(10, 2, 2, 24, {0x03, 1, 2, 3, 4, 5, 6}),
       "Couldn't read file \"%s\": it ends before the pixels of its 2 x 2 picture do."},
      {"type 10 ends before the last pixel", tgaFile(10, 3, 1, 24, {0x81, 1, 2, 3}),
       "Couldn't read file \"%s\": it ends before the pixels of its 3 x 1 picture do."},
      {"type 10 far too short for its size", tgaFile(10, 4096, 4096, 32, {0xFF, 1, 2, 3, 4}),
       "Couldn't read file \"%s\": it ends before the pixels of its 4096 x 4096 picture do."},
      {"shorter than the header", std::vector<std::uint8_t>(17, 0),
       "Couldn't read file \"%s\": it is shorter than the 18 bytes of a TGA header."},
      {"no pixels", tgaFile(2, 0, 5, 24, {}), "Couldn't read file \"%s\": its picture of 0 x 5 pixels has none."},
  };
  // Each case gets its own dialog recorder and folder, so the messages and files of one case
  // cannot satisfy the checks of another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::InstalledOkDialogs dlg;
    TempDir dir;
    const std::string path = dir.file("in.tga");
    imageio_test::writeBytes(path, c.file);
    EXPECT_FALSE(imageio::LoadTGA(path, dir.file("test.bmp"), true));
    ASSERT_EQ(dlg.messages().size(), 1u);
    EXPECT_EQ(dlg.messages()[0].caption, "TGA File Error");
    // texts::format fills %s with the path that was written, so the message names that exact file.
    EXPECT_EQ(dlg.messages()[0].text, texts::format(c.text, {path}));
    EXPECT_EQ(dlg.messages()[0].buttons, std::vector<dialogs::Button>{dialogs::Button::Ok});
    EXPECT_FALSE(std::filesystem::exists(dir.file("test.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("testa.bmp")));
  }
}

TEST(TgaReader, MissingFileIsRefusedWithItsName) {
  dialogs::InstalledOkDialogs dlg;
  TempDir dir;
  EXPECT_FALSE(imageio::LoadTGA(dir.file("none.tga"), dir.file("test.bmp"), true));
  ASSERT_EQ(dlg.messages().size(), 1u);
  EXPECT_EQ(dlg.messages()[0].caption, "TGA File Error");
  // Only checks that the path appears in the message, not the wording around it.
  EXPECT_NE(dlg.messages()[0].text.find(dir.file("none.tga")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("test.bmp")));
}

// The 'a' goes before the last dot of the file name itself. A dot in a folder name does not count,
// and a name without a dot gets a.bmp appended.
TEST(TgaReader, AlphaPathReplacesTheExtensionOfTheFileName) {
  EXPECT_EQ(imageio::tgaalphapath("/tmp/test.bmp"), "/tmp/testa.bmp");
  EXPECT_EQ(imageio::tgaalphapath("/tmp/my.dir/test"), "/tmp/my.dir/testa.bmp");
  EXPECT_EQ(imageio::tgaalphapath("a.b.bmp"), "a.ba.bmp");
}

}  // namespace
