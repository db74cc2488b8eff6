/*
 * Tests MemoryStream's byte order, reads that fail with texts::Error, zero-filling when writing
 * past the end, and borrowed bytes that are read in place and copied on the first change.
 */
#include <gtest/gtest.h>

#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"

using stream::MemoryStream;

TEST(MemoryStream, LittleEndianRoundTrip) {
  MemoryStream s;
  s.writeU16(0x0201);
  s.writeU32(0x06050403);
  s.writeF32(1.5f);
  // 0x0201 is stored as 1,2 and 0x06050403 as 3,4,5,6; 1.5f is 0x3FC00000 in IEEE-754, so its
  // bytes are 0,0,0xC0,0x3F.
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
    // From position 1 of 3 bytes only 2 remain, so reading 4 must fail.
    s.readU32();
    FAIL();
  } catch (const texts::Error& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_EQ(s.position(), 1u);
  // Seeking past the end is allowed; only reads from there fail.
  s.seek(100);
  EXPECT_THROW(s.readU8(), texts::Error);
  EXPECT_THROW(s.readBytes(1), texts::Error);
}

TEST(MemoryStream, WritingPastTheEndFillsWithZeros) {
  MemoryStream s;
  s.seek(3);
  // Writing at position 3 of an empty stream fills positions 0 to 2 with zeros.
  s.writeU8(9);
  EXPECT_EQ(s.data(), (std::vector<std::uint8_t>{0, 0, 0, 9}));
}

TEST(MemoryStream, BorrowedBytesAreReadWhereTheyAreAndCopiedOnceChanged) {
  auto file = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6});
  MemoryStream s = MemoryStream::borrowing(file, std::span(file->data() + 1, 4));
  EXPECT_EQ(s.size(), 4u);
  EXPECT_EQ(s.bytes().data(), file->data() + 1);
  EXPECT_EQ(s.readU16(), 0x0302);
  EXPECT_EQ(s.remaining(), 2u);
  // Only 2 of the 4 borrowed bytes remain after the 16-bit read.
  EXPECT_THROW(s.readU32(), texts::Error);

  // A copy borrows the same bytes; changing one changes neither the other
  // nor the owner's bytes.
  const MemoryStream copy = s;
  s.seek(0);
  s.writeU8(9);
  EXPECT_EQ(s.data(), (std::vector<std::uint8_t>{9, 3, 4, 5}));
  EXPECT_EQ(*file, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(copy.bytes().data(), file->data() + 1);
  EXPECT_EQ(copy.data(), (std::vector<std::uint8_t>{2, 3, 4, 5}));
  EXPECT_EQ(file.use_count(), 1) << "the copy owns its bytes once its vector was asked for";

  // A stream that alone keeps its borrowed bytes can write them into itself.
  MemoryStream alone = MemoryStream::borrowing(file, std::span(file->data(), 2));
  file.reset();
  alone.seek(2);
  // Writing the stream's own two bytes at position 2 appends them, giving 1,2,1,2.
  alone.write(alone.bytes());
  EXPECT_EQ(alone.take(), (std::vector<std::uint8_t>{1, 2, 1, 2}));
}
