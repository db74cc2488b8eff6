#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scope/scope_exit.h"

TEST(ScopeExit, RunsOnceWhenTheScopeEndsEvenByAnErrorUnlessReleased) {
  int runs = 0;
  {
    const scope::ScopeExit guard([&] { ++runs; });
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(
      {
        const scope::ScopeExit guard([&] { ++runs; });
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);
  {
    scope::ScopeExit guard([&] { ++runs; });
    guard.release();
  }
  EXPECT_EQ(runs, 2);
}
