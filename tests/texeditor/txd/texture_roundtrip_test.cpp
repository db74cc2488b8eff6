// Writing a record and reading it back gives the same texture, for every
// pixel format and game target, with the two stated exceptions.

#include <gtest/gtest.h>

#include "tests/texeditor/txd/texture_fixtures.h"

namespace {

using namespace txdtest;

struct Kind {
  const char* label;
  PixelFormat format;
  int width, height;
  std::uint8_t dxt;
};

struct Target {
  const char* label;
  std::uint32_t version;
};

TEST(TextureRoundTrip, EveryFormatAndTargetComesBackAsWritten) {
  // Widths that leave padding in the bitmap's rows.
  const Kind kinds[] = {{"8-bit", PixelFormat::Bit8, 6, 3, 0},
                        {"16-bit", PixelFormat::Bit16, 5, 4, 0},
                        {"32-bit", PixelFormat::Bit32, 7, 2, 0},
                        {"DXT1", PixelFormat::Bit32, 8, 4, 1},
                        {"DXT3", PixelFormat::Bit32, 4, 8, 3}};
  const Target targets[] = {{"GTA3", txd::kVersionGTA3},
                            {"GTAVC", txd::kVersionGTAVC},
                            {"SAN ANDREAS", txd::kVersionSanAndreas},
                            {"VC XBOX", txd::kVersionVCXbox},
                            {"unknown word", 0x1005FFFF}};
  for (const Kind& k : kinds)
    for (const Target& target : targets)
      for (std::uint8_t hasalpha : {0, 1}) {
        SCOPED_TRACE(std::string(k.label) + " " + target.label + " hasalpha " + std::to_string(hasalpha));
        const auto original = makeRecord(k.format, k.width, k.height, k.dxt, hasalpha);
        const auto bytes = written(*original, target.version);
        // A second record behind the first shows where the reader stops.
        stream::MemoryStream s(bytes);
        s.seek(s.size());
        s.write(bytes);
        s.seek(0);

        txd::Ttxdimagepack back;
        txd::readtexturenative(back, s);
        EXPECT_EQ(s.position(), bytes.size());

        EXPECT_EQ(back.texturename, original->texturename);
        EXPECT_EQ(back.dxt, original->dxt);
        EXPECT_TRUE(back.bitmap == original->bitmap) << "the picture differs";
        if (k.format == PixelFormat::Bit8) {
          EXPECT_EQ(back.palette, original->palette);
        }
        if (k.dxt) {
          EXPECT_EQ(back.dxtdata.data(), original->dxtdata.data());
        }

        const bool saDxt3 = target.version == txd::kVersionSanAndreas && k.dxt == 3;
        const std::uint8_t wantAlpha = saDxt3 ? 1 : hasalpha;
        EXPECT_EQ(back.hasalpha, wantAlpha);
        // With alpha the name is derived; San Andreas stores no alpha name
        // for compressed textures.
        const std::string wantAlphaName = wantAlpha == 1 ? txd::makealphaname(original->texturename)
                                          : target.version == txd::kVersionSanAndreas && k.dxt ? ""
                                                                                               : original->alphaname;
        EXPECT_EQ(back.alphaname, wantAlphaName);
        const bool xboxCompressed = target.version == txd::kVersionVCXbox && k.dxt;
        EXPECT_EQ(back.mipmapcount, xboxCompressed ? 0 : 1);
        EXPECT_EQ(back.alphaused, u32(bytes, 112));

        // The next record reads the same.
        txd::Ttxdimagepack next;
        txd::readtexturenative(next, s);
        EXPECT_EQ(s.position(), 2 * bytes.size());
        EXPECT_TRUE(next.bitmap == back.bitmap);
      }
}

TEST(TextureRoundTrip, ReadingIntoAnExistingRecordKeepsWhatTheTextureDoesNotSet) {
  // Move and delete read copies back into records that hold other textures.
  auto compressed = makeRecord(PixelFormat::Bit32, 4, 4, 1, 0);
  compressed->rasterformat = 0x1234;
  compressed->palette.fill(0x42);
  const auto plain = makeRecord(PixelFormat::Bit16, 4, 4, 0, 0);
  stream::MemoryStream s(written(*plain, txd::kVersionGTA3));
  const auto paletteBefore = compressed->palette;
  const auto dataBefore = compressed->dxtdata.data();
  txd::readtexturenative(*compressed, s);
  EXPECT_EQ(compressed->dxt, 0);
  EXPECT_EQ(compressed->rasterformat, 0x1234u);
  EXPECT_EQ(compressed->dxtdata.data(), dataBefore);
  EXPECT_EQ(compressed->palette, paletteBefore);
  EXPECT_EQ(compressed->bitmap.pixelFormat(), PixelFormat::Bit16);
}

}  // namespace
