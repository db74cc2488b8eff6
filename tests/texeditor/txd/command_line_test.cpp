// The command-line switches, the folders their runs use, and the lookup of
// dropped files by texture name.

#include "texeditor/txd/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "texeditor/txd/dropped_files.h"

namespace {

using txd::CommandSwitch;

TEST(CommandLine, SwitchesAreWholeWordsInAnyCaseWithSlashOrDashes) {
  struct Case {
    const char* first;
    bool isfile;
    CommandSwitch expected;
  };
  // A switch is "/" or "--" followed by the whole switch word in any case; a single dash, no
  // prefix, extra characters or a doubled slash give None, and so does any spelling flagged as an
  // existing file.
  const Case cases[] = {
      {"/settovc", false, CommandSwitch::SetToVc},    {"/SETTOVC", false, CommandSwitch::SetToVc},
      {"--settovc", false, CommandSwitch::SetToVc},   {"--SetToSa", false, CommandSwitch::SetToSa},
      {"/compress", false, CommandSwitch::Compress},  {"/decompress", false, CommandSwitch::Decompress},
      {"--extract", false, CommandSwitch::Extract},   {"/Build", false, CommandSwitch::Build},
      // Not a switch: another word, another prefix, more than the word.
      {"/settovc2", false, CommandSwitch::None},      {"-settovc", false, CommandSwitch::None},
      {"settovc", false, CommandSwitch::None},        {"/", false, CommandSwitch::None},
      {"--", false, CommandSwitch::None},             {"//build", false, CommandSwitch::None},
      {"/build ", false, CommandSwitch::None},        {"/maps/cars.txd", false, CommandSwitch::None},
      // An existing file of a switch's name is that file.
      {"/build", true, CommandSwitch::None},          {"--extract", true, CommandSwitch::None},
  };
  for (const Case& c : cases) EXPECT_EQ(txd::parseswitch(c.first, c.isfile), c.expected) << c.first;
  // Compress is expected to count 2 and Extract 1.
  EXPECT_EQ(txd::switchfilecount(CommandSwitch::Compress), 2);
  EXPECT_EQ(txd::switchfilecount(CommandSwitch::Extract), 1);
}

TEST(CommandLine, ASwitchErrorNamesItsDictionaryOnce) {
  // Each case is the run's paths, the message and what is shown: the first path and ": " go before
  // the message unless the message already quotes one of the paths, as both "Cannot create file"
  // cases do, or the path is empty.
  const std::tuple<std::vector<std::string>, const char*, const char*> cases[] = {
      {{"maps/cars.txd"}, "The dictionary says 3 textures and holds 2.",
       "maps/cars.txd: The dictionary says 3 textures and holds 2."},
      {{"maps/cars.txd", "out.txd"}, "The texture \"a\" cannot be written: ...",
       "maps/cars.txd: The texture \"a\" cannot be written: ..."},
      {{"maps/cars.txd"}, "Cannot create file \"maps/cars.txd\". Permission denied",
       "Cannot create file \"maps/cars.txd\". Permission denied"},
      {{"in.txd", "out.txd"}, "Cannot create file \"out.txd\". Not a regular file",
       "Cannot create file \"out.txd\". Not a regular file"},
      {{""}, "The file ends inside the header of texture 1.", "The file ends inside the header of texture 1."},
  };
  for (const auto& [paths, message, shown] : cases) EXPECT_EQ(txd::switcherror(paths, message), shown);
}

TEST(CommandLine, ExtractFolderLiesBesideTheDictionaryAlsoForABareName) {
  // Only the last extension is dropped, in any case, so "my.cars.txd" keeps "my.cars" and
  // "sub/cars.TXD" gives "sub/cars/"; the result ends in a slash.
  EXPECT_EQ(txd::extractfolder("/maps/cars.txd"), "/maps/cars/");
  EXPECT_EQ(txd::extractfolder("/maps/my.cars.txd"), "/maps/my.cars/");
  // A name without a folder lies in the current folder, never in the root.
  EXPECT_EQ(txd::extractfolder("cars.txd"), "./cars/");
  EXPECT_EQ(txd::extractfolder("sub/cars.TXD"), "sub/cars/");
  // A bare name's folder is "./", and a dot inside a folder name is not taken for an extension.
  EXPECT_EQ(txd::folderof("car.dff"), "./");
  EXPECT_EQ(txd::basenameof("/a.b/car"), "car");
}

TEST(CommandLine, BuildPrefersTheSubFolderThenTheModelFolderAndLooksUpOnlyBareNames) {
  // For /m/car.dff a name is tried as /m/car/<name>.tga, then /m/<name>.tga: wall exists in both
  // and takes the sub folder, door only in /m; /x.tga and /m/b.tga exist so that a lookup of
  // "../x" or "a/b" would show.
  const std::set<std::string> files = {"/m/car/wall.tga", "/m/wall.tga", "/m/door.tga", "/x.tga", "/m/b.tga",
                                       "./car/roof.tga"};
  std::vector<std::string> asked;
  auto exists = [&](const std::string& p) {
    asked.push_back(p);
    return files.count(p) > 0;
  };
  const auto entries = txd::buildentries("/m/car.dff", {"wall", "door", "glass", "../x", "a/b"}, exists);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].path, "/m/car/wall.tga");
  EXPECT_TRUE(entries[0].file);
  EXPECT_EQ(entries[1].path, "/m/door.tga");
  EXPECT_TRUE(entries[1].file);
  // A bare name with no file found is kept as the name itself, with file false, and so are names
  // that are not bare.
  EXPECT_EQ(entries[2].path, "glass");
  EXPECT_FALSE(entries[2].file);
  EXPECT_EQ(entries[3].path, "../x");
  EXPECT_FALSE(entries[3].file);
  EXPECT_EQ(entries[4].path, "a/b");
  EXPECT_FALSE(entries[4].file);
  // Every path handed to exists is recorded, so no probe may contain "..".
  for (const std::string& p : asked) EXPECT_EQ(p.find(".."), std::string::npos) << p;

  // A model without a folder is searched for under ./car/.
  const auto here = txd::buildentries("car.dff", {"roof"}, exists);
  EXPECT_EQ(here.at(0).path, "./car/roof.tga");
}

TEST(DroppedFiles, TexturesAreFoundByBaseNameInAnyCase) {
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> images;
  for (const char* n : {"wall", "Brick", "brick", "lod.wall"}) {
    images.push_back(std::make_unique<txd::Ttxdimagepack>());
    images.back()->texturename = n;
  }
  // The dropped file's base name without its last extension is matched in any case, and the first
  // match wins: BRICK finds "Brick" at 1 before "brick" at 2, and "lod.wall.tga" finds "lod.wall"
  // at 3, not "wall"; no match or no textures gives -1.
  EXPECT_EQ(txd::findtexturebyname(images, "/p/BRICK.bmp"), 1);
  EXPECT_EQ(txd::findtexturebyname(images, "/p.q/wall"), 0);
  EXPECT_EQ(txd::findtexturebyname(images, "lod.wall.tga"), 3);
  EXPECT_EQ(txd::findtexturebyname(images, "/p/stone.tga"), -1);
  EXPECT_EQ(txd::findtexturebyname({}, "wall.tga"), -1);

  // The texture made for a dropped file gets its alpha name by the same rule as makealphaname, has
  // alpha set, and starts uncompressed, 32-bit and 32 wide.
  const auto made = txd::makedroppedtexture("white64");
  EXPECT_EQ(made->texturename, "white64");
  EXPECT_EQ(made->alphaname, "scratcha64");
  EXPECT_EQ(made->hasalpha, 1);
  EXPECT_EQ(made->dxt, 0);
  EXPECT_EQ(made->bitmap.width(), 32);
  EXPECT_EQ(made->bitmap.pixelFormat(), bitmap::PixelFormat::Bit32);
}

}  // namespace
