/*
 * Checks queryValue the way a version resource is queried: the translation table, string values by
 * language block, and paths that lead nowhere; then that a ProgramRecord makes programRecord
 * return its record while it lives.
 */
#include "platform/version/version_info.h"

#include <gtest/gtest.h>

using namespace version;

namespace {
std::string text(const std::optional<std::vector<std::uint8_t>>& v) {
  if (!v) return "<none>";
  return std::string(v->begin(), v->end());
}
}  // namespace

TEST(Version, QueriesLikeAVersionResource) {
  Record r{{{0x0407, 0x04E4}, {0x0409, 0x04E4}},
           {{{0x0409, 0x04E4}, {{"ProductVersion", "1.2"}, {"FileVersion", "1.2.6.16"}}}}};
  auto table = queryValue(r, "\\VarFileInfo\\Translation");
  // Each translation is two 16-bit values stored little-endian, so 0x0407 becomes 07 04.
  EXPECT_EQ(*table, (std::vector<std::uint8_t>{0x07, 0x04, 0xE4, 0x04, 0x09, 0x04, 0xE4, 0x04}));
  EXPECT_EQ(blockName({0x0409, 0x04E4}), "040904E4");
  EXPECT_EQ(text(queryValue(r, "\\StringFileInfo\\040904E4\\ProductVersion")), std::string("1.2\0", 4));
  // Path parts match without regard to case, and a string value comes back with its closing NUL
  // byte.
  EXPECT_EQ(text(queryValue(r, "\\stringfileinfo\\040904e4\\FILEVERSION")), std::string("1.2.6.16\0", 9));
  EXPECT_EQ(text(queryValue(r, "\\StringFileInfo\\040704E4\\ProductVersion")), "<none>");
  // A block path with no value name yields nothing.
  EXPECT_EQ(text(queryValue(r, "\\StringFileInfo\\040904E4")), "<none>");
  EXPECT_EQ(queryValue(Record{}, "\\VarFileInfo\\Translation"), std::nullopt);

  EXPECT_EQ(programRecord(), nullptr);
  {
    ProgramRecord install(r);
    EXPECT_EQ(programRecord(), &r);
  }
  setProgramRecord(nullptr);
}
