// Textures moved through record copies: a copy is what writing and reading
// the texture back gives, with the source's own names and alpha flag, and a
// copy that fails loses no texture.

#include <gtest/gtest.h>

#include "tests/support/test_helpers.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/txd/texture_list.h"
#include "texeditor/txd/txd_file.h"

namespace {

using namespace txdtest;

// What the reader makes of the record's written texture native.
std::unique_ptr<txd::Ttxdimagepack> reread(const txd::Ttxdimagepack& t) {
  stream::MemoryStream s(written(t, txd::rwversion));
  auto out = std::make_unique<txd::Ttxdimagepack>();
  txd::readtexturenative(*out, s);
  return out;
}

// A record the writer refuses (a compression it does not know).
std::unique_ptr<txd::Ttxdimagepack> unwritable() {
  auto t = makeRecord(PixelFormat::Bit32, 4, 4, 0, 0);
  t->texturename = "broken";
  t->dxt = 2;
  return t;
}

TEST(TextureList, ACopyIsTheTextureReadBackIntoAFreshRecordWithItsOwnNamesAndFlag) {
  struct Kind {
    PixelFormat format;
    int dxt, alpha;
  };
  for (auto [format, dxt, alpha] : {Kind{PixelFormat::Bit8, 0, 0}, Kind{PixelFormat::Bit16, 0, 1},
                                    Kind{PixelFormat::Bit32, 0, 1}, Kind{PixelFormat::Bit32, 1, 0},
                                    Kind{PixelFormat::Bit32, 3, 1}}) {
    SCOPED_TRACE(int(dxt) * 100 + int(format));
    auto source = makeRecord(format, 8, 4, std::uint8_t(dxt), std::uint8_t(alpha));
    const auto copy = txd::copytexture(*source);
    const auto expected = reread(*source);
    // Reading back derives another alpha name for a texture with alpha; the
    // copy keeps the one the record had.
    EXPECT_EQ(copy->texturename, source->texturename);
    EXPECT_EQ(copy->alphaname, "brick_mask");
    EXPECT_EQ(copy->hasalpha, source->hasalpha);
    expected->alphaname = source->alphaname;
    EXPECT_EQ(written(*copy, txd::rwversion), written(*expected, txd::rwversion));
    EXPECT_EQ(copy->bitmap, expected->bitmap);
    EXPECT_EQ(copy->mipmapcount, expected->mipmapcount);
    EXPECT_EQ(copy->dxtdata.data(), expected->dxtdata.data());
    // Nothing of an earlier record survives: an uncompressed copy has no
    // compressed data.
    if (dxt == 0) {
      EXPECT_TRUE(copy->dxtdata.data().empty());
    }
  }
}

TEST(TextureList, DeleteThatCannotMoveATextureLosesNone) {
  txd::TextureList list;
  list.push_back(makeRecord(PixelFormat::Bit32, 4, 4, 0, 0));
  list.push_back(makeRecord(PixelFormat::Bit8, 4, 4, 0, 0));
  list.push_back(unwritable());
  list.push_back(makeRecord(PixelFormat::Bit16, 4, 4, 0, 0));
  const txd::Ttxdimagepack* broken = list[2].get();
  const txd::Ttxdimagepack* last = list[3].get();
  const std::vector<std::uint8_t> second = written(*list[1], txd::rwversion);
  EXPECT_NE(test_helpers::errorOf([&] { txd::deletetexture(list, 0); }).find("\"broken\""), std::string::npos);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(written(*list[0], txd::rwversion), second);
  EXPECT_EQ(list[1].get(), broken);
  EXPECT_EQ(list[2].get(), last);
}

TEST(TextureList, ExchangeThatCannotCopyChangesNothing) {
  for (std::size_t bad : {0u, 1u}) {
    txd::TextureList list;
    list.push_back(makeRecord(PixelFormat::Bit32, 4, 4, 0, 0));
    list.push_back(makeRecord(PixelFormat::Bit32, 4, 4, 0, 0));
    list[bad] = unwritable();
    const txd::Ttxdimagepack* a = list[0].get();
    const txd::Ttxdimagepack* b = list[1].get();
    EXPECT_NE(test_helpers::errorOf([&] { txd::exchangetextures(list, 0, 1); }), "<no error>");
    EXPECT_EQ(list[0].get(), a);
    EXPECT_EQ(list[1].get(), b);
  }
}

TEST(TextureList, DuplicateAtTheLimitAddsNothing) {
  txd::TextureList list;
  for (int i = 0; i < txd::kMaxTextures - 1; ++i) list.push_back(std::make_unique<txd::Ttxdimagepack>());
  EXPECT_TRUE(txd::duplicatetexture(list, 0));
  EXPECT_FALSE(txd::duplicatetexture(list, 0));
  EXPECT_EQ(list.size(), static_cast<std::size_t>(txd::kMaxTextures));
}

}  // namespace
