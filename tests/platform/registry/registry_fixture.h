#pragma once
// Points the registry store at a fresh folder for each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/registry/hive_storage.h"

class RegistryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(TEST_BINARY_DIR) / "reg" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("GTA_REGISTRY_DIR", dir_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("GTA_REGISTRY_DIR"); }

  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string hiveText(registry::Root r) const { return slurp(registry::hiveFile(r)); }

  std::filesystem::path dir_;
};
