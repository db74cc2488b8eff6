// The program's table of text ids and its string table say the same.

#include <gtest/gtest.h>

#include "tests/support/text_table_check.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"

namespace {

TEST(TextTable, MatchesTheProgramsStringTable) {
  test_support::expectTextTableMatches(tessary::kTextTable, tessary::ProgramModule()->strings());
}

}  // namespace
