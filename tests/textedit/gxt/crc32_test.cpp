/*
 * Tests the name normalising and hashing behind GXT entry keys. NormaliseName upper-cases a name
 * and keeps at most eight characters, so "NEWENTRYX" and "NEWENTRY" share a hash. The CRC-32
 * hasher gets its check value, its zero- and negative-length behaviour and its table checked.
 */
#include <gtest/gtest.h>

#include "textedit/gxt/crc32.h"
#include "textedit/gxt/gxt_names.h"

using namespace gxt;

TEST(EntryHash, WorkedValues) {
  struct Case { const char* name; const char* normalised; std::uint32_t hash; };
  const Case cases[] = {
      {"", "", 0xFFFFFFFFu},
      {"main", "MAIN", 0x7642DF2Fu},
      {"MAIN", "MAIN", 0x7642DF2Fu},
      {"A", "A", 0x2C266174u},
      {"NEWENTRY", "NEWENTRY", 0xBB253A05u},
      {"NEWENTRYX", "NEWENTRY", 0xBB253A05u},
      {"123456789", "12345678", 0x651F2550u},
      {"B", "B", 0xB52F30CEu},
      {"go", "GO", 0xE77D68C3u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliseName(c.name), c.normalised) << c.name;
    EXPECT_EQ(EntryHash(c.name), c.hash) << c.name;
  }
}

TEST(Crc32, CheckValueAndTable) {
  // 0x340BC6D9 is the bitwise complement of the standard CRC-32 check value 0xCBF43926, so
  // Calculate applies no final inversion.
  EXPECT_EQ(GXTHasher.Calculate("123456789", 9, 0xFFFFFFFFu), 0x340BC6D9u);
  // A length of 0 or below reads no bytes and hands back the seed unchanged.
  EXPECT_EQ(GXTHasher.Calculate("abc", 0, 0x1234u), 0x1234u);
  EXPECT_EQ(GXTHasher.Calculate("abc", -1, 0x1234u), 0x1234u);
  EXPECT_EQ(GXTHasher.TableEntry(1), 0x77073096u);
  EXPECT_EQ(GXTHasher.TableEntry(128), 0xEDB88320u);
  EXPECT_EQ(GXTHasher.TableEntry(255), 0x2D02EF8Du);
  EXPECT_EQ(GXTHasher.Polynomial(), 0xEDB88320u);
}

TEST(EntryHash, HighLettersUpperCaseByTheCodePage) {
  // Bytes above 0x7F are upper-cased as well, so both spellings give one hash. HashToText writes
  // eight upper-case hex digits, zero-padded.
  EXPECT_EQ(NormaliseName("caf\xE9"), "CAF\xC9");
  EXPECT_EQ(EntryHash("caf\xE9"), EntryHash("CAF\xC9"));
  EXPECT_EQ(HashToText(0x0000ABCDu), "0000ABCD");
}
