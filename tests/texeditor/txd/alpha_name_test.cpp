/*
 * Checks by example the alpha name derived from a texture name, the bit test, and the field values
 * a new texture record starts with.
 */
#include <gtest/gtest.h>

#include "texeditor/txd/txd_image_pack.h"

namespace {

TEST(AlphaName, DerivedFromTheTextureName) {
  // Most names get "a" appended, the empty one too; white64 and black64 in any case become
  // scratcha64 and white128a becomes crackedglass128a, while near misses such as white128 or
  // white64x only get the "a".
  const std::pair<const char*, const char*> cases[] = {
      {"brick", "bricka"},          {"", "a"},
      {"white64", "scratcha64"},    {"WhItE64", "scratcha64"},
      {"BLACK64", "scratcha64"},    {"white128a", "crackedglass128a"},
      {"White128A", "crackedglass128a"}, {"white128", "white128a"},
      {"white64x", "white64xa"},
  };
  for (const auto& [name, alpha] : cases) EXPECT_EQ(txd::makealphaname(name), alpha) << name;
}

TEST(AlphaName, BitTestTakesTheBitModulo32) {
  EXPECT_TRUE(txd::isbitset(1, 0));
  EXPECT_FALSE(txd::isbitset(2, 0));
  EXPECT_TRUE(txd::isbitset(0x80000000u, 31));
  // 33 modulo 32 is 1, the set bit of 2; 32 modulo 32 is 0, the clear bit of 0xFFFFFFFE.
  EXPECT_TRUE(txd::isbitset(2, 33));
  EXPECT_FALSE(txd::isbitset(0xFFFFFFFEu, 32));
}

TEST(TextureRecord, StartsAsAnEmpty32BitPictureOf32By32) {
  const txd::Ttxdimagepack t;
  EXPECT_EQ(t.hasalpha, 0);
  EXPECT_EQ(t.dxt, 0);
  EXPECT_EQ(t.mipmapcount, 0);
  EXPECT_EQ(t.bitmap.pixelFormat(), bitmap::PixelFormat::Bit32);
  EXPECT_EQ(t.bitmap.width(), 32);
  EXPECT_EQ(t.bitmap.height(), 32);
  EXPECT_EQ(t.dxtdata.size(), 0u);
  EXPECT_TRUE(t.texturename.empty() && t.alphaname.empty());
  EXPECT_EQ(t.rasterformat | t.alphaused, 0u);
}

}  // namespace
