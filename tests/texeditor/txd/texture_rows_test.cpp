/*
 * Checks the row copier between stream and bitmap, which moves a given byte count per row while
 * each bitmap row keeps only its pixel bytes: a short stream fills what it can and leaves the
 * rest, longer rows are zero-padded on write and skipped on read.
 */
#include <gtest/gtest.h>

#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/txd/texture_rows.h"

namespace {

using namespace txdtest;

TEST(TextureRows, ShortReadFillsWhatTheStreamHasAndKeepsTheRest) {
  bitmap::Bitmap b(3, 2, PixelFormat::Bit16);  // 6 bytes a row, stride 8
  for (int y = 0; y < 2; ++y) std::fill_n(b.scanLine(y), 6, 0x77);
  stream::MemoryStream s(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
  // Eight bytes for two 6-byte rows: row 0 gets 1 to 6, row 1 gets 7 and 8 and keeps four 0x77
  // bytes.
  txd::readrows(s, b, 6);
  EXPECT_EQ(std::vector<std::uint8_t>(b.scanLine(0), b.scanLine(0) + 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::vector<std::uint8_t>(b.scanLine(1), b.scanLine(1) + 6),
            (std::vector<std::uint8_t>{7, 8, 0x77, 0x77, 0x77, 0x77}));
  EXPECT_EQ(s.position(), 8u);
}

TEST(TextureRows, RowsNeverTakeOrGiveMoreThanTheyHold) {
  bitmap::Bitmap b = patterned(3, 2, PixelFormat::Bit8);  // 3 bytes a row, stride 4
  stream::MemoryStream out;
  txd::writerows(out, b, 5);
  EXPECT_EQ(out.data(), (std::vector<std::uint8_t>{b.scanLine(0)[0], b.scanLine(0)[1], b.scanLine(0)[2], 0, 0,
                                                   b.scanLine(1)[0], b.scanLine(1)[1], b.scanLine(1)[2], 0, 0}));
  // Reading 5 bytes a row into 3-byte rows keeps the stream in step and the
  // padding zero.
  bitmap::Bitmap back(3, 2, PixelFormat::Bit8);
  out.seek(0);
  txd::readrows(out, back, 5);
  EXPECT_EQ(out.position(), 10u);
  EXPECT_TRUE(back == b);
}

}  // namespace
