#include <gtest/gtest.h>

#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"

using stream::MemoryStream;

TEST(MemoryStream, LittleEndianRoundTrip) {
  MemoryStream s;
  s.writeU16(0x0201);
  s.writeU32(0x06050403);
  s.writeF32(1.5f);
  EXPECT_EQ(s.data(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0, 0, 0xC0, 0x3F}));
  s.seek(0);
  EXPECT_EQ(s.readU16(), 0x0201);
  EXPECT_EQ(s.readU32(), 0x06050403u);
  EXPECT_EQ(s.readF32(), 1.5f);
}

TEST(MemoryStream, ShortReadRaisesAndKeepsPosition) {
  MemoryStream s(std::vector<std::uint8_t>{1, 2, 3});
  s.seek(1);
  try {
    s.readU32();
    FAIL();
  } catch (const texts::Error& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_EQ(s.position(), 1u);
  s.seek(100);
  EXPECT_THROW(s.readU8(), texts::Error);
  EXPECT_THROW(s.readBytes(1), texts::Error);
}

TEST(MemoryStream, WritingPastTheEndFillsWithZeros) {
  MemoryStream s;
  s.seek(3);
  s.writeU8(9);
  EXPECT_EQ(s.data(), (std::vector<std::uint8_t>{0, 0, 0, 9}));
}
