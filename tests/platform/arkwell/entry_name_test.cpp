// Entry names made from file names: UTF-8 in, the games' code page out,
// characters it cannot hold and control characters as '_', over-long names
// cut to 23 characters at a character, keeping their extension.

#include <gtest/gtest.h>

#include <string>

#include "platform/arkwell/img_directory.h"

namespace {

TEST(EntryNameTest, FileNamesBecomeCodePageNamesOfAtMost23Characters) {
  struct Case {
    const char* file;
    std::string name;
    bool replaced;
  };
  const std::string e19(19, '\xe9');
  const Case cases[] = {
      {"/x/caf\u00e9.dff", "caf\xe9.dff", false},
      {"\u20ac\u0153.txd", "\x80\x9c.txd", false},  // euro sign and oe: code page bytes of their own
      {"\u65e5\u672c.txd", "__.txd", true},
      {"a\tb\x7f.col", "a_b_.col", true},
      {"\xff\xfe.dff", "__.dff", true},  // no UTF-8 at all
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
       "\u00e9\u00e9\u00e9\u00e9.txd",
       e19 + ".txd", false},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
       e19 + std::string(4, '\xe9'), false},
      {"plain_name_that_is_far_too_long.txd", "plain_name_that_is_.txd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    bool replaced = false;
    const arkwell::EntryName name = arkwell::nameForFile(c.file, &replaced);
    EXPECT_EQ(arkwell::nameText(name), c.name);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(name[23], '\0');
  }
}

}  // namespace
