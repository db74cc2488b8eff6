// Compressing a texture anew through a TGA file: the kinds it gives, and a
// step that fails leaves the texture and no temporary file.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dxt/dxt.h"
#include "platform/texts/texts.h"
#include "tests/support/failing_file_system.h"
#include "tests/texeditor/imageio/textures.h"
#include "texeditor/imageio/recompress.h"

namespace {

using bitmap::PixelFormat;
using imageio_test::makeTexture;
using test_support::FailingFileSystem;

class Recompress : public imageio_test::ImageFileTest {};

TEST_F(Recompress, TexturesOfEveryDepthBecome32BitDxtOfTheirPixels) {
  for (auto format : {PixelFormat::Bit8, PixelFormat::Bit16, PixelFormat::Bit32}) {
    SCOPED_TRACE(static_cast<int>(format));
    auto t = makeTexture(format, 8, 8, 1);
    const std::uint8_t kind = imageio::compressallkind(*t);
    EXPECT_EQ(kind, 3);
    ASSERT_TRUE(imageio::recompress(*t, kind));
    EXPECT_EQ(t->dxt, 3);
    EXPECT_EQ(t->bitmap.pixelFormat(), PixelFormat::Bit32);
    EXPECT_EQ(t->dxtdata.size(), 64u);  // four DXT3 blocks of 16 bytes
    EXPECT_TRUE(tempEmpty());
  }
  auto t = makeTexture(PixelFormat::Bit32, 8, 8, 0);
  EXPECT_EQ(imageio::compressallkind(*t), 1);
  t->hasalpha = 2;  // a flag read from a file that is not 1
  EXPECT_EQ(imageio::compressallkind(*t), 1);
}

TEST_F(Recompress, CompressAllKeepsDataAlreadyOfItsKindCarriesDxt1OverAndCompressesTheRestAnew) {
  struct Case {
    std::uint8_t dxt, hasalpha;
    std::uint8_t kind;  // what it becomes
  };
  const Case cases[] = {
      {1, 0, 1}, {3, 1, 3}, {5, 1, 5}, {5, 0, 5},  // kept
      {1, 1, 3},                                   // carried over block by block
      {3, 0, 1}, {0, 1, 3}, {0, 0, 1},             // compressed anew
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DXT" + std::to_string(c.dxt) + " hasalpha " + std::to_string(c.hasalpha));
    auto t = makeTexture(PixelFormat::Bit32, 8, 8, c.hasalpha, c.dxt);
    // Blocks that compressing the picture would not give.
    const std::vector<std::uint8_t> blocks(c.dxt == 1 ? 32 : 64, 0x5A);
    t->dxtdata.data() = blocks;
    const bitmap::Bitmap before = t->bitmap;
    EXPECT_EQ(imageio::compressallkind(*t), c.kind);
    ASSERT_TRUE(imageio::compressforall(*t));
    EXPECT_EQ(t->dxt, c.kind);
    const auto pixels = [](const bitmap::Bitmap& b) { return std::vector<std::uint8_t>(b.bits().begin(), b.bits().end()); };
    if (c.dxt == 1 && c.kind == 3) {
      // Blocks of one colour word without transparent pixels: the picture
      // becomes what the blocks show, exactly, and the data decodes to it.
      ASSERT_EQ(t->dxtdata.size(), 64u);
      EXPECT_EQ(pixels(t->bitmap), dxt::decompressPicture(blocks.data(), blocks.size(), 8, 8, 1, true));
      EXPECT_EQ(pixels(t->bitmap), dxt::decompressPicture(t->dxtdata.data().data(), 64, 8, 8, 3, true));
      continue;
    }
    EXPECT_EQ(t->bitmap, before);
    if (c.dxt == c.kind) {
      EXPECT_EQ(t->dxtdata.data(), blocks);
    } else {
      EXPECT_EQ(t->dxtdata.data(), dxt::compressPicture(before.bits().data(), 8, 8, c.kind, c.hasalpha == 1));
    }
    EXPECT_TRUE(tempEmpty());
  }
}

TEST_F(Recompress, AStepThatFailsLeavesTheTextureAsItWas) {
  struct Case {
    const char* label;
    FailingFileSystem::Call call;
    const char* path;
    bool raises;
  };
  const Case cases[] = {
      {"the picture cannot be written", FailingFileSystem::Call::MakeTemporary, "", true},
      {"the picture cannot be read back", FailingFileSystem::Call::Open, ".tga", false},
      {"the import fails halfway", FailingFileSystem::Call::Open, ".bmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto t = makeTexture(PixelFormat::Bit8, 8, 8, 0);
    t->dxtdata.data() = {7, 7, 7};
    const bitmap::Bitmap before = t->bitmap;
    bool raised = false;
    {
      FailingFileSystem failing(c.call, EIO, -1, c.path);
      try {
        EXPECT_FALSE(imageio::recompress(*t, 1));
      } catch (const texts::Error&) {
        raised = true;
      }
      EXPECT_GE(failing.failures(), 1);
    }
    EXPECT_EQ(raised, c.raises);
    EXPECT_EQ(t->bitmap, before);
    EXPECT_EQ(t->dxt, 0);
    EXPECT_EQ(t->dxtdata.data(), (std::vector<std::uint8_t>{7, 7, 7}));
    EXPECT_TRUE(tempEmpty());
  }
}

}  // namespace
