// The files of the export and import commands: bare names inside the
// chosen folder, and the order in which an import looks for its picture.
#include "texeditor/imageio/image_file_names.h"

#include <gtest/gtest.h>

#include "tests/texeditor/imageio/test_files.h"

namespace {

TEST(ImageFileNames, OnlyBareNamesBecomeFilesInTheFolder) {
  const struct {
    const char* name;
    std::optional<std::string> path;
  } cases[] = {
      {"wall", "/out/wall.tga"},
      {"a.b", "/out/a.b.tga"},
      {"..", "/out/...tga"},             // a name of three points stays inside
      {"caf\xE9", "/out/caf\xC3\xA9.tga"},  // the games' code page becomes UTF-8
      {"../x", std::nullopt},
      {"a/b", std::nullopt},
      {"/etc/x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(imageio::exportfilepath("/out", c.name, ".tga"), c.path) << c.name;
  EXPECT_EQ(imageio::exportfilepath("/out/", "wall", ".bmp"), "/out/wall.bmp");
  EXPECT_EQ(imageio::exportfilepath("/out", "", ".bmp"), "/out/.bmp");
  EXPECT_EQ(imageio::exportfilepath("/out", "", ""), std::nullopt);
}

TEST(ImageFileNames, ImportLooksForTheNameThenPngBmpTga) {
  imageio_test::TempDir dir;
  const std::string base = dir.file("wall");
  EXPECT_EQ(imageio::findimportfile(base), std::nullopt);
  imageio_test::writeBytes(base + ".tga", {1});
  EXPECT_EQ(imageio::findimportfile(base), base + ".tga");
  imageio_test::writeBytes(base + ".bmp", {1});
  EXPECT_EQ(imageio::findimportfile(base + ".jpg"), base + ".bmp");
  imageio_test::writeBytes(base + ".png", {1});
  EXPECT_EQ(imageio::findimportfile(base + ".tga"), base + ".tga");
  EXPECT_EQ(imageio::findimportfile(base + ".jpg"), base + ".png");
}

}  // namespace
