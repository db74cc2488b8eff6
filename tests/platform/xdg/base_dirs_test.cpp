#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/xdg/base_dirs.h"

namespace {

// Sets the variables for one test and puts back what was there before.
class Environment {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(BaseDirs, SingleFoldersTakeOnlyAbsolutePaths) {
  struct Case {
    const char* value;
    const char* dataHome;
    const char* configHome;
  };
  const Case cases[] = {
      {nullptr, "/home/u/.local/share", "/home/u/.config"},
      {"", "/home/u/.local/share", "/home/u/.config"},
      {"relative/dir", "/home/u/.local/share", "/home/u/.config"},
      {"/srv/x", "/srv/x", "/srv/x"},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("HOME", "/home/u");
    env.set("XDG_DATA_HOME", c.value);
    env.set("XDG_CONFIG_HOME", c.value);
    EXPECT_EQ(xdg::dataHome(), c.dataHome) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(xdg::configHome(), c.configHome) << (c.value ? c.value : "(unset)");
  }
}

TEST(BaseDirs, ListsDropEmptyAndRelativeItems) {
  struct Case {
    const char* value;
    std::vector<std::string> dataDirs, configDirs;
  };
  const Case cases[] = {
      {nullptr, {"/usr/local/share", "/usr/share"}, {"/etc/xdg"}},
      {"", {"/usr/local/share", "/usr/share"}, {"/etc/xdg"}},
      {"/a::rel:/b/:", {"/a", "/b/"}, {"/a", "/b/"}},
      {"rel", {}, {}},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("XDG_DATA_DIRS", c.value);
    env.set("XDG_CONFIG_DIRS", c.value);
    EXPECT_EQ(xdg::dataDirs(), c.dataDirs) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(xdg::configDirs(), c.configDirs) << (c.value ? c.value : "(unset)");
  }
}

TEST(BaseDirs, HomeFallsBackToThePasswordDatabase) {
  Environment env;
  env.set("HOME", nullptr);
  EXPECT_FALSE(xdg::homeFolder().empty());
  EXPECT_EQ(xdg::homeFolder().front(), '/');
}
