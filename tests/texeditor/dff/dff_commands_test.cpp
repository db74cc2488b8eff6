/*
 * Exercises the dff commands on models built byte by byte with dff_builder, each test in its own
 * folder. The fixture installs scripted dialogs in SetUp. TearDown fails the test on any dialog
 * other than a report, clears the forced write failure and restores permissions before deleting.
 * The tests check texture-name collection, the matching rules of findlistname, and that a UV flip
 * either rewrites the file and reports, or throws and leaves the file byte-for-byte intact.
 */
#include "texeditor/dff/dff_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/dff/dff_builder.h"

using namespace dfftest;
namespace fs = std::filesystem;

namespace {

class DffFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the test, and remove_all clears leftovers from an earlier run.
    dir_ = fs::path(TEST_BINARY_DIR) / ("dff-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dialogs::setCurrent(&dialogs_);
  }
  void TearDown() override {
    // Unset first, so nothing after the test reaches this fixture's dialogs.
    dialogs::setCurrent(nullptr);
    // A dialog other than a report is a failure.
    EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();
    test_support::setAtomicWriteFailure(false);
    // Adding owner permissions lets remove_all delete the folder even after a test narrowed them.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string p = (dir_ / name).string();
    stream::writeFileAtomic(p, bytes);
    return p;
  }
  // The entry count shows that no temporary or backup file is left beside the model.
  std::size_t filesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
  // Reports are answered with OK; any other dialog is a test failure.
  dialogs::ScriptedDialogs dialogs_{dialogs::ScriptedDialogs::OkBoxes::AnswerOk};
};

// Two vertices: u is 0.0 (bits 0) and 1.0 (bits 0x3F800000), both at v.
GeometrySpec texturedGeometry(std::vector<MaterialSpec> materials, float v = 0.25f) {
  GeometrySpec g;
  g.flags = 0x02 | 0x04;
  g.uvs = {{0, v}, {0x3F800000, v}};
  g.materials = std::move(materials);
  return g;
}

// One material whose texture has a single String chunk.
MaterialSpec named(const char* n) { return {{text(n)}}; }

TEST_F(DffFiles, CollectKeepsFirstAppearanceOfEachNameInLowerCase) {
  // "BRICK" matches the seeded "Brick" regardless of case, and "Brick" keeps its case. The empty
  // material and the second string "ALPHAONLY" add nothing. "elsewhere" in the second clump is
  // absent, so only the first clump is read.
  ClumpSpec first{1, {}, {texturedGeometry({named("Wall"), {}, named("wall"), named("Stone")}),
                          texturedGeometry({named("WALL"), {{text("BRICK"), text("ALPHAONLY")}}})}};
  ClumpSpec second{1, {}, {texturedGeometry({named("elsewhere")})}};
  const std::string path = write("m.dff", build({kStampVc, false, {first, second}}));
  std::vector<std::string> list{"Brick"};
  dff::collectdfftextures(path, list);
  EXPECT_EQ(list, (std::vector<std::string>{"Brick", "wall", "stone"}));

  std::vector<std::string> none;
  // A file with no clump chunk leaves the list empty.
  dff::collectdfftextures(write("noclump.dff", chunk(0x99, Bytes(8, 0))), none);
  EXPECT_TRUE(none.empty());
}

TEST_F(DffFiles, CollectNamesGivesTexturesAndAlphasOnceEach) {
  // Empty strings are skipped, and textures and alphas are deduplicated separately in lower case.
  // For example, "GLASS" repeats "Glass" as an alpha, while "GLASSY" is a new texture.
  ClumpSpec first{1, {}, {texturedGeometry({{{text("Wall"), text("WallA")}}, {{text("wall"), text("walla")}},
                                            {{text(""), text("Glass")}}}),
                          texturedGeometry({{{text("Stone"), text("")}}, {{text("GLASSY"), text("GLASS")}}})}};
  ClumpSpec second{1, {}, {texturedGeometry({{{text("other"), text("othera")}}})}};
  std::vector<std::string> textures, alphas;
  dff::collectdffnames(write("m.dff", build({kStampSa, false, {first, second}})), textures, alphas);
  EXPECT_EQ(textures, (std::vector<std::string>{"wall", "stone", "glassy"}));
  EXPECT_EQ(alphas, (std::vector<std::string>{"walla", "glass"}));
}

TEST(FindListName, KeyWithoutFolderAndExtensionAgainstWholeItems) {
  const std::vector<std::string> list{"wall", "wall.bmp", "LOD", "brick"};
  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"wall", 0}, {"WALL.bmp", 0}, {"wall.bmp", 0}, {"lod.wall", 2}, {"models/brick.txd", 3},
      {"stone", -1}, {"", -1}, {"bmp", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(dff::findlistname(list, c.name), c.index) << c.name;
  // The item is compared whole: "wall" does not find "wall.bmp".
  EXPECT_EQ(dff::findlistname({"wall.bmp"}, "wall"), -1);
  EXPECT_EQ(dff::findlistname({}, "wall"), -1);
}

TEST_F(DffFiles, CollectReadsAWriteProtectedModel) {
  const Bytes model = build({kStampSa, false, {{1, {}, {texturedGeometry({named("tree")})}}}});
  const std::string path = write("ro.dff", model);
  // Collecting only reads, so a read-only file works and its bytes stay unchanged.
  fs::permissions(path, fs::perms::owner_read);
  std::vector<std::string> list;
  dff::collectdfftextures(path, list);
  EXPECT_EQ(list, std::vector<std::string>{"tree"});
  EXPECT_EQ(stream::readFile(path), model);
}

TEST_F(DffFiles, FlipRewritesTheFileAndReports) {
  auto model = [](float v) {
    // The GTA3 stamp with the surface block shifts the offsets. Flipping turns v 0.25 into 0.75,
    // and the plain second geometry must stay unchanged.
    return build({kStampGta3, true, {{1, {}, {texturedGeometry({named("a")}, v), GeometrySpec{}}}}});
  };
  const std::string path = write("car.dff", model(0.25f));
  dff::uvflipdff(path);
  EXPECT_EQ(stream::readFile(path), model(0.75f));
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  const std::string t = dialogs_.messages()[0].text;
  EXPECT_EQ(t.substr(0, t.find('\n')), "Dff model UV flipped!");
  EXPECT_GT(t.size(), std::string("Dff model UV flipped!\n").size());
  EXPECT_EQ(dialogs_.messages()[0].buttons, std::vector<dialogs::Button>{dialogs::Button::Ok});
  EXPECT_EQ(filesInDir(), 1u);

  // A missing file adds no report.
  dff::uvflipdff((dir_ / "missing.dff").string());
  EXPECT_EQ(dialogs_.messages().size(), 1u);
}

TEST_F(DffFiles, FailedFlipLeavesTheFileAsItWas) {
  const Bytes good = build({kStampSa, false, {{1, {}, {texturedGeometry({named("a")})}}}});
  // A second geometry whose coordinates run past its struct.
  GeometrySpec broken = texturedGeometry({});
  Bytes st = geometryStruct(broken, false);
  // Offset 8 is the vertex count; 1000 vertices far outrun the data for two.
  stream::storeU32(st.data() + 8, 1000);
  const Bytes lying = join({good, chunk(0x10, chunk(0xF, chunk(0x1, st)))});

  struct Case {
    const char* what;
    Bytes model;
    bool failWrite;
    bool readOnly;
  };
  const Case cases[] = {
      {"coordinates outside their struct", lying, false, false},
      {"write fails", good, true, false},
      {"write-protected file", good, false, true},
  };
  // Each failure must throw texts::Error, keep the old bytes, show no dialog and leave exactly one
  // file.
  for (const Case& c : cases) {
    const std::string path = write("m.dff", c.model);
    if (c.readOnly) fs::permissions(path, fs::perms::owner_read);
    test_support::setAtomicWriteFailure(c.failWrite);
    EXPECT_THROW(dff::uvflipdff(path), texts::Error) << c.what;
    test_support::setAtomicWriteFailure(false);
    EXPECT_EQ(stream::readFile(path), c.model) << c.what;
    EXPECT_TRUE(dialogs_.messages().empty()) << c.what;
    EXPECT_EQ(filesInDir(), 1u) << c.what;
    // Permissions are restored so the next case can overwrite the file.
    fs::permissions(path, fs::perms::owner_all);
  }
}

TEST_F(DffFiles, FlipOfAFolderOrUnreadablePathRaises) {
  // Both a folder path and a missing file raise an error without showing a dialog.
  EXPECT_THROW(dff::uvflipdff(dir_.string()), texts::Error);
  std::vector<std::string> list;
  EXPECT_THROW(dff::collectdfftextures((dir_ / "missing.dff").string(), list), texts::Error);
  EXPECT_TRUE(dialogs_.messages().empty());
}

}  // namespace
