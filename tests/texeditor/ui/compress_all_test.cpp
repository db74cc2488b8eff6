// Decompress all and compress all through the main window, and the saved
// file read back.

#include <QAction>
#include <filesystem>

#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"
#include "tests/platform/dxt/unweighted_fit.h"
#include "tests/texeditor/imageio/dxt_reference.h"
#include "tests/support/failing_file_system.h"
#include "tests/texeditor/ui/compressed_natives.h"
#include "tests/texeditor/ui/listcmds_fixture.h"
#include "texeditor/imaging/temp_dir.h"

namespace listcmds_test {
namespace {

using bitmap::PixelFormat;

// The files the compression leaves in the temporary folder.
std::vector<std::string> leftovers() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(imaging::gettempdir(), ec))
    if (e.path().extension() == ".tga") out.push_back(e.path().filename().string());
  return out;
}

// B, G, R, A of pixel (x, y) of a 32-bit bitmap.
std::array<int, 4> pixel(const bitmap::Bitmap& b, int x, int y) {
  const std::uint8_t* p = b.scanLine(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

class CompressTest : public ListTest {
 protected:
  tessary::Twnd_progress& progress() { return *progress_; }
};

TEST_F(CompressTest, DecompressAllStoresTheDecodedPixelsUncompressed) {
  openDictionary({nativeDxt1("one", 8, 8, 3), tessary_test::nativeDxt3("two", 8, 4), nativeRows("plain", 4, 4, 7)});
  std::vector<bitmap::Bitmap> before;
  for (const auto& t : w_->images()) before.push_back(t->bitmap);
  trigger("Decompressallimages1");
  EXPECT_TRUE(w_->filechanged());
  const txd::TxdTextures read = saveAndRead();
  ASSERT_EQ(read.textures.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.textures[i]->dxt, 0) << i;
    EXPECT_EQ(read.textures[i]->bitmap.pixelFormat(), PixelFormat::Bit32) << i;
    EXPECT_EQ(read.textures[i]->bitmap, before[i]) << i;
  }
  EXPECT_EQ(read.textures[1]->hasalpha, 1);
}

TEST_F(CompressTest, CompressAllMakesDxt1OfTexturesWithoutAlphaAndDxt3OfTexturesWithAlpha) {
  openDictionary({native8("rock", 8, 8, 200, 100, 40),  // R, G, B
                  native4444("leaf", 8, 8, 0x8F40),      // A 8, R F, G 4, B 0
                  native32("wall", 8, 8, false, 0xFF336699), tessary_test::nativeDxt3("glass", 8, 8)});
  trigger("Compressallimages1");
  EXPECT_TRUE(w_->isEnabled());
  EXPECT_FALSE(progress().isVisible());
  EXPECT_TRUE(w_->filechanged());
  EXPECT_TRUE(leftovers().empty());

  const txd::TxdTextures read = saveAndRead();
  ASSERT_EQ(read.textures.size(), 4u);
  struct Expected {
    std::uint8_t dxt;
    std::uint8_t hasalpha;
    std::array<int, 4> bgra;  // alpha only compared with alpha
  };
  const Expected expected[] = {
      {1, 0, {40, 100, 200, 0}},
      {3, 1, {0x00, 0x44, 0xFF, 0x88}},  // each nibble widened to its byte
      {1, 0, {0x99, 0x66, 0x33, 0}},
      {3, 1, {0, 0, 0, 0}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(read.textures[i]->texturename);
    EXPECT_EQ(read.textures[i]->dxt, expected[i].dxt);
    EXPECT_EQ(read.textures[i]->hasalpha, expected[i].hasalpha);
    EXPECT_EQ(w_->images()[i]->bitmap.pixelFormat(), PixelFormat::Bit32);
    const std::array<int, 4> p = pixel(read.textures[i]->bitmap, 5, 3);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], expected[i].bgra[c], 8) << c;
    if (expected[i].hasalpha) {
      EXPECT_NEAR(p[3], expected[i].bgra[3], 17);
    }
  }
}

TEST_F(CompressTest, CompressAllKeepsTheDataOfTexturesAlreadyCompressedAsTheirKind) {
  const std::vector<txdtest::Native> natives = compressed_test::mixedNatives();
  openDictionary(natives);
  std::vector<bitmap::Bitmap> before;
  for (const auto& t : w_->images()) before.push_back(t->bitmap);
  trigger("Compressallimages1");
  EXPECT_TRUE(w_->filechanged());
  for (std::size_t i = 0; i < natives.size(); ++i) {
    if (!compressed_test::expected()[i].kept) continue;
    SCOPED_TRACE(natives[i].name);
    EXPECT_EQ(w_->images()[i]->dxtdata.data(), natives[i].data);
    EXPECT_EQ(w_->images()[i]->bitmap, before[i]);
  }
  compressed_test::expectKeptOrCompressed(natives, saveAndRead().textures);
}

TEST_F(CompressTest, CompressAllFitsTheColoursOfADxt1TextureWithAlphaToItsVisiblePixels) {
  // A HUD icon stored as DXT1 with alpha: its transparent pixels decode
  // black, and Compress all makes it DXT3.
  const int side = 32;
  const std::vector<std::uint8_t> icon = dxttest::hudPicture(side, side);
  txdtest::Native n = tessary_test::nativeDxt1("radar_icon", side, side);
  n.raster = 0x100;
  n.compression = 9;  // with alpha
  n.data = dxt::compressPicture(icon.data(), side, side, 1, true);
  openDictionary({n});
  const auto pixels = [](const bitmap::Bitmap& b) { return std::vector<std::uint8_t>(b.bits().begin(), b.bits().end()); };
  const std::vector<std::uint8_t> shown = pixels(w_->images()[0]->bitmap);
  trigger("Compressallimages1");
  const txd::TxdTextures read = saveAndRead();
  ASSERT_EQ(read.textures.size(), 1u);
  ASSERT_EQ(read.textures[0]->dxt, 3);

  // The pixels DXT1 keeps opaque, before and after; beside them, the
  // decoded picture compressed anew as DXT3, without and with weights.
  const double carried = dxttest::visiblePsnr(shown, pixels(read.textures[0]->bitmap));
  const double unweighted = dxttest::visiblePsnr(shown, dxttest::unweightedRoundTrip(shown, side, side, 3));
  const std::vector<std::uint8_t> anew = dxt::compressPicture(shown.data(), side, side, 3, true);
  const double weighted =
      dxttest::visiblePsnr(shown, dxt::decompressPicture(anew.data(), anew.size(), side, side, 3, true));
  std::printf("DXT1 HUD icon with alpha made DXT3 by Compress all, PSNR of the visible pixels: compressed anew "
              "unweighted %.1f dB, weighted by alpha %.1f dB; carried over block by block %.1f dB\n",
              unweighted, weighted, carried);
  EXPECT_GT(carried, 30.0);
  EXPECT_GT(carried, unweighted + 6.0);
  EXPECT_GE(carried, weighted);
  // The alpha of every pixel stays as DXT1 had it.
  for (std::size_t i = 3; i < shown.size(); i += 4) ASSERT_EQ(read.textures[0]->bitmap.bits()[i], shown[i]) << i / 4;
}

// An 8 x 8 San Andreas DXT1 texture with alpha of hand-made blocks: one in
// 4-colour mode, three in 3-colour mode whose pixels use the endpoints and
// transparent black but never the midpoint (one with equal endpoints).
txdtest::Native dxt1AlphaOfExactBlocks(const std::string& name, int levels) {
  txdtest::Native n = tessary_test::nativeDxt1(name, 8, 8);
  n.raster = 0x100;
  n.compression = 9;  // with alpha
  n.data.clear();
  const std::array<int, 16> mixed{0, 1, 3, 0, 1, 1, 3, 3, 0, 0, 0, 1, 3, 1, 0, 3};
  const std::array<int, 16> every{0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 2, 2, 1, 1, 3, 3};
  for (const auto& block : {dxtref::dxt1Block(0xF81F, 0x07E0, every), dxtref::dxt1Block(0x001F, 0xF800, mixed),
                            dxtref::dxt1Block(0x4208, 0x4208, every), dxtref::dxt1Block(0x0841, 0xFFFF, mixed)})
    n.data.insert(n.data.end(), block.begin(), block.end());
  // Further levels of 4 x 4, 2 x 2 and 1 x 1 pixels, a block each.
  for (int level = 0; level < levels; ++level) {
    const auto block = dxtref::dxt1Block(0x1000, static_cast<std::uint16_t>(0x2000 + level), mixed);
    n.levels.emplace_back(block.begin(), block.end());
  }
  if (levels > 0) n.raster |= 0x8000;  // mipmapped
  return n;
}

TEST_F(CompressTest, CompressAllCarriesADxt1TextureWithAlphaIntoDxt3WithTheSamePixels) {
  openDictionary({dxt1AlphaOfExactBlocks("hud", 0), dxt1AlphaOfExactBlocks("tree", 3)});
  ASSERT_EQ(w_->images()[1]->stored.levels.size(), 3u);
  const std::vector<std::uint8_t> blocks = dxt1AlphaOfExactBlocks("", 0).data;
  std::vector<std::vector<std::uint8_t>> shown;
  for (const auto& t : w_->images()) shown.emplace_back(t->bitmap.bits().begin(), t->bitmap.bits().end());
  trigger("Compressallimages1");
  const txd::TxdTextures read = saveAndRead();
  ASSERT_EQ(read.textures.size(), 2u);
  for (std::size_t t = 0; t < 2; ++t) {
    const txd::Ttxdimagepack& texture = *read.textures[t];
    SCOPED_TRACE(texture.texturename);
    ASSERT_EQ(texture.dxt, 3);
    EXPECT_EQ(texture.hasalpha, 1);
    ASSERT_EQ(texture.dxtdata.size(), 64u);
    // Every pixel keeps its alpha, every visible one its colour.
    const std::span<const std::uint8_t> now = texture.bitmap.bits();
    ASSERT_EQ(now.size(), shown[t].size());
    for (std::size_t i = 0; i < now.size(); i += 4) {
      ASSERT_EQ(now[i + 3], shown[t][i + 3]) << "pixel " << i / 4;
      if (shown[t][i + 3] != 0) {
        ASSERT_EQ(std::vector(now.begin() + i, now.begin() + i + 3),
                  std::vector(shown[t].begin() + i, shown[t].begin() + i + 3))
            << "pixel " << i / 4;
      }
    }
    // A decoder of our own reads the blocks alike.
    for (int b = 0; b < 4; ++b) {
      const dxtref::Block before = dxtref::decodeDxt1(blocks.data() + 8 * b);
      const dxtref::Block after = dxtref::decodeDxt3(texture.dxtdata.data().data() + 16 * b);
      for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i][3], before[i][3]) << b << " " << i;
        if (before[i][3] != 0) {
          EXPECT_EQ(after[i], before[i]) << b << " " << i;
        }
      }
    }
    // The first level is carried over; the levels the file stored for the
    // DXT1 data are left out, and the texture says so.
    EXPECT_EQ(texture.mipmapcount, 1);
    EXPECT_TRUE(texture.stored.levels.empty());
  }
  // The opaque 4-colour block goes over bit for bit.
  EXPECT_EQ(std::vector(read.textures[0]->dxtdata.data().begin() + 8, read.textures[0]->dxtdata.data().begin() + 16),
            std::vector(blocks.begin(), blocks.begin() + 8));
}

TEST_F(CompressTest, ACompressionThatFailsLeavesTheTextureAndEndsTheCommand) {
  openDictionary({native8("rock", 8, 8, 200, 100, 40), native32("wall", 8, 8, false, 0xFF336699)});
  const bitmap::Bitmap before = w_->images()[0]->bitmap;
  {
    // The picture written out cannot be read back.
    dialogs::InstalledOkDialogs boxes;
    test_support::FailingFileSystem failing(test_support::FailingFileSystem::Call::Open, EIO, -1, ".tga");
    trigger("Compressallimages1");
    ASSERT_FALSE(boxes.messages().empty());
    EXPECT_EQ(boxes.messages().back().kind, dialogs::Kind::Error);
    EXPECT_NE(boxes.messages().back().text.find("\"rock\" could not be compressed"), std::string::npos)
        << boxes.messages().back().text;
  }
  EXPECT_TRUE(w_->isEnabled());
  EXPECT_FALSE(progress().isVisible());
  EXPECT_TRUE(leftovers().empty());
  // The failed texture as it was, the one after it not touched.
  const txd::Ttxdimagepack& rock = *w_->images()[0];
  EXPECT_EQ(rock.dxt, 0);
  EXPECT_EQ(rock.bitmap, before);
  EXPECT_EQ(w_->images()[1]->dxt, 0);
  const txd::TxdTextures read = saveAndRead();
  EXPECT_EQ(read.textures[0]->bitmap.pixelFormat(), PixelFormat::Bit8);
  EXPECT_EQ(read.textures[0]->dxt, 0);
}

}  // namespace
}  // namespace listcmds_test
