/*
 * Checks that dialogs::qtNameFilters turns a bar-separated list of description and pattern pairs
 * into Qt name filters, one filter per pair.
 */
#include "platform/dialogs/file_filters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilters, PairsBecomeQtFiltersAndStarDotStarMatchesEverything) {
  // The description is kept whole, with its patterns appended in parentheses, and *.* becomes *.
  EXPECT_EQ(dialogs::qtNameFilters("GXT Files (*.gxt)|*.gxt|All Files (*.*)|*.*"),
            (std::vector<std::string>{"GXT Files (*.gxt) (*.gxt)", "All Files (*.*) (*)"}));
  // Semicolons, with or without spaces, become space-separated patterns.
  EXPECT_EQ(dialogs::qtNameFilters("Images|*.bmp; *.tga;*.png"), (std::vector<std::string>{"Images (*.bmp *.tga *.png)"}));
  EXPECT_TRUE(dialogs::qtNameFilters("").empty());
  // A description without patterns, or with empty ones, matches everything.
  EXPECT_EQ(dialogs::qtNameFilters("Anything"), (std::vector<std::string>{"Anything (*)"}));
  EXPECT_EQ(dialogs::qtNameFilters("Odd|;"), (std::vector<std::string>{"Odd (*)"}));
}

}  // namespace
