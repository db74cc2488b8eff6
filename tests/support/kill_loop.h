#pragma once
// Kills a process that saves over and over at random moments, as a crash or
// the user's kill would, and lets the test look at what each kill left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>

namespace test_support {

// `kills` times: forks a process that calls save(0), save(1), ... until it is
// killed, and kills it with SIGKILL at a random moment within the two saves
// after its first one; then calls check(). A saving process that ends by
// itself (its save failed) fails the test.
inline void killWhileSaving(int kills, const std::function<void(unsigned)>& save,
                            const std::function<void()>& check, unsigned seed = 1) {
  using Clock = std::chrono::steady_clock;
  std::mt19937 random(seed);
  for (int k = 0; k < kills; ++k) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      try {
        for (unsigned i = 0;; ++i) {
          save(i);
          const char saved = 1;
          if (::write(done[1], &saved, 1) != 1) ::_exit(3);
        }
      } catch (...) {
        ::_exit(2);
      }
    }
    ::close(done[1]);
    // The first save says how long one takes; the kill comes at a random
    // moment of the next two, whatever step they are at.
    char saved = 0;
    const bool first = ::read(done[0], &saved, 1) == 1;
    const auto one = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::uniform_int_distribution<long long> pick(0, 2 * one);
    const Clock::time_point at = Clock::now() + std::chrono::nanoseconds(pick(random));
    while (Clock::now() < at) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(done[0]);
    ASSERT_TRUE(first) << "the first save did not finish";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself with status " << WEXITSTATUS(status);
    check();
  }
}

}  // namespace test_support
