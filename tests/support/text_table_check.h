#pragma once
// Checks that a program's table of text ids and its string table say the
// same: every id is given once and has its English text there, and every text
// of the program's own range has an id (the library texts, from
// texts::StreamReadError on, have theirs in platform/texts).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/texts/texts.h"

namespace test_support {

template <class Rows>
void expectTextTableMatches(const Rows& rows, const std::map<int, std::string>& strings) {
  std::set<int> ids;
  for (const auto& row : rows) {
    const int id = static_cast<int>(row.id);
    EXPECT_TRUE(ids.insert(id).second) << row.name << ": id " << id << " given twice";
    auto it = strings.find(id);
    if (it == strings.end()) {
      ADD_FAILURE() << row.name << ": id " << id << " not in the string table";
      continue;
    }
    EXPECT_EQ(it->second, row.english) << row.name;
  }
  for (const auto& [id, text] : strings) {
    if (id < texts::StreamReadError) {
      EXPECT_TRUE(ids.count(id)) << "string " << id << " has no id: " << text;
    }
  }
}

}  // namespace test_support
