// The temporary file of one step: its own name, only the user's, and gone
// when the step ends.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "texeditor/imaging/temp_dir.h"
#include "texeditor/imaging/temp_file.h"

namespace {

TEST(TempFile, EachStepHasItsOwnPrivateFileRemovedAfterIt) {
  std::string first, second;
  {
    const imaging::TempFile a("tessary-", ".tga");
    const imaging::TempFile b("tessary-", ".tga");
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(imaging::gettempdir() + "tessary-", 0), 0u);
    EXPECT_EQ(std::filesystem::path(first).extension(), ".tga");
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::getuid());
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  // Also when the step ends with an error.
  try {
    const imaging::TempFile c("tessary-", ".tga");
    first = c.path();
    throw std::runtime_error("step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
