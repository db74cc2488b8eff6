// The texture-coordinate flip of every coordinate set a geometry carries, and
// of models cut short, on geometry structs laid out byte by byte as the
// exporters of each game write them.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/texeditor/dff/dff_builder.h"
#include "texeditor/dff/dff_commands.h"
#include "texeditor/dff/dff_loader.h"

using namespace dfftest;
namespace fs = std::filesystem;

namespace {

// One geometry struct: flags, second word, 1 triangle, `vs` of each set as
// the vertices' v, 1 morph target; no surface block (RenderWare 3.4 on)
// unless asked for.
Bytes geometryStruct(std::uint16_t flags, std::uint16_t secondWord, const std::vector<std::vector<float>>& sets,
                     bool surface = false) {
  // The vertex count is taken from the first set's length, or is 2 when there are no sets; every
  // set must be that long.
  const auto n = static_cast<std::uint32_t>(sets.empty() ? 2 : sets.front().size());
  Writer w;
  // The 16-byte header: two 16-bit words, then the triangle count of 1, the vertex count n and the
  // morph target count of 1.
  w.u16(flags).u16(secondWord).u32(1).u32(n).u32(1);
  if (surface) w.f32(1.0f).f32(0.5f).f32(0.25f);
  for (const auto& set : sets)
    for (std::uint32_t i = 0; i < n; ++i) w.f32(0.125f * static_cast<float>(i)).f32(set[i]);
  w.u16(1).u16(0).u16(0).u16(1);
  w.f32(0.25f).f32(0.5f).f32(0.75f).f32(2.0f).u32(1).u32(0);
  // The morph target's positions, each (0.25, 0.75, 1.0). A position read as 0.75 shows the
  // coordinate arrays before it were measured right.
  for (std::uint32_t i = 0; i < n; ++i) w.f32(0.25f).f32(0.75f).f32(1.0f);
  return w.b;
}

// One clump with an atomic count of 0 and a geometry list whose struct holds the number of
// geometries; each struct is wrapped in its own geometry chunk, and every chunk carries `stamp`.
Bytes modelOf(const std::vector<Bytes>& structs, std::uint32_t stamp) {
  Writer geometries;
  geometries.raw(chunk(0x1, Writer{}.u32(static_cast<std::uint32_t>(structs.size())).b, stamp));
  for (const Bytes& st : structs) geometries.raw(chunk(0xF, chunk(0x1, st, stamp), stamp));
  return chunk(0x10, join({chunk(0x1, Writer{}.u32(0).b, stamp), chunk(0x1A, geometries.b, stamp)}), stamp);
}

// Flips the model in memory; `data` receives what the stream holds after.
dff::TDffLoader flipInMemory(const Bytes& model, Bytes& data) {
  dff::TDffLoader loader;
  loader.FlipUV = true;
  stream::MemoryStream s(model);
  loader.LoadFromStream(s);
  data = s.data();
  return loader;
}

std::vector<std::vector<float>> flipped(std::vector<std::vector<float>> sets) {
  for (auto& set : sets)
    for (float& v : set) v = 1.0f - v;
  return sets;
}

TEST(UvSets, EveryCoordinateSetOfEveryGeometryIsFlipped) {
  const std::vector<float> a = {0.25f, 0.0f}, b = {0.5f, 1.5f}, c = {0.75f, 0.125f};
  struct Case {
    const char* what;
    std::uint32_t stamp;
    bool surface;
    std::uint16_t flags, secondWord;
    std::vector<std::vector<float>> sets;
  };
  const Case cases[] = {
      // San Andreas vehicles: the second-set flag without 0x04.
      {"second-set flag alone, count in the word", kStampSa, false, 0x02 | 0x80, 0x0002, {a, b}},
      {"second-set flag alone, no count", kStampVc, false, 0x02 | 0x80, 0, {a, b}},
      {"both flags", kStampSa, false, 0x02 | 0x04 | 0x80, 0x0002, {a, b}},
      {"three sets counted in the word", kStampSa, false, 0x02 | 0x04, 0x0003, {a, b, c}},
      {"one set", kStampXbox, false, 0x02 | 0x04, 0x0001, {a}},
      // Before RenderWare 3.4 the second word counts nothing.
      {"GTA3, second-set flag", kStampGta3, true, 0x02 | 0x80, 0x0005, {a, b}},
      {"no coordinates", kStampSa, false, 0x02, 0x0002, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A second geometry with one set behind, so a misplaced array shows.
    const Bytes plainSecond = geometryStruct(0x02 | 0x04, 1, {{0.25f, 0.5f}}, k.surface);
    const Bytes before = modelOf({geometryStruct(k.flags, k.secondWord, k.sets, k.surface), plainSecond}, k.stamp);
    const Bytes expected = modelOf({geometryStruct(k.flags, k.secondWord, flipped(k.sets), k.surface),
                                    geometryStruct(0x02 | 0x04, 1, {{0.75f, 0.5f}}, k.surface)},
                                   k.stamp);
    Bytes after;
    const dff::TDffLoader loader = flipInMemory(before, after);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(loader.FlipSkipped, 0u);
    ASSERT_EQ(loader.Clumps.size(), 1u);
    const dff::TDFFDataGeometry& g = loader.Clumps[0].GeometryList.Geometries.at(0).Data;
    // The first set is held in UVs and each further set in MoreUVs, so with three sets MoreUVs
    // holds two.
    ASSERT_EQ(g.MoreUVs.size() + (g.UVs.empty() ? 0 : 1), k.sets.size());
    for (std::size_t set = 0; set < k.sets.size(); ++set) {
      const auto& uvs = set == 0 ? g.UVs : g.MoreUVs[set - 1];
      ASSERT_EQ(uvs.size(), 2u);
      EXPECT_EQ(uvs[1].V, 1.0f - k.sets[set][1]);
      EXPECT_EQ(uvs[1].U, 0.125f);
    }
    EXPECT_EQ(g.Positions.at(1)[1], 0.75f);
  }
}

TEST(UvSets, GeometriesInAPlatformsOwnFormAreNotRewritten) {
  // A second word of 0x0101 makes the loader treat the geometry as a platform's own form: the
  // bytes stay as they are, and the geometry counts in FlipSkipped.
  const Bytes model = modelOf({geometryStruct(0x02 | 0x04, 0x0101, {{0.25f, 0.5f}})}, kStampSa);
  Bytes after;
  const dff::TDffLoader loader = flipInMemory(model, after);
  EXPECT_EQ(after, model);
  EXPECT_EQ(loader.FlipSkipped, 1u);
}

class UvFlipFiles : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own directory, named after the test and emptied first, so files left by
    // an earlier run cannot leak in; TearDown removes it.
    dir_ = fs::path(TEST_BINARY_DIR) /
           ("uvsets-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const Bytes& bytes) {
    const std::string p = (dir_ / "model.dff").string();
    stream::writeFileAtomic(p, bytes);
    return p;
  }
  fs::path dir_;
  // Collects the dialogs uvflipdff shows, so a test can check the message text without a window
  // opening.
  dialogs::InstalledOkDialogs dialogs_;
};

TEST_F(UvFlipFiles, SuccessIsShownOnlyAfterAFlipThatChangedTheFile) {
  const std::vector<float> v = {0.25f, 0.5f};
  const Bytes whole = modelOf({geometryStruct(0x02 | 0x80, 2, {v, v})}, kStampSa);
  const Bytes wholeFlipped = modelOf({geometryStruct(0x02 | 0x80, 2, flipped({v, v}))}, kStampSa);
  // An atomic behind the geometries, cut short.
  const Bytes atomic = chunk(0x14, chunk(0x1, Bytes(16, 0)));
  // Appends an atomic missing its last 6 bytes and grows the top clump's size word, at offset 4,
  // by the whole atomic's size, so the clump claims bytes the file does not have.
  auto cutModel = [&](const Bytes& m) {
    Bytes b = join({m, Bytes(atomic.begin(), atomic.end() - 6)});
    // The clump claims the atomic.
    stream::storeU32(b.data() + 4, stream::loadU32(b.data() + 4) + static_cast<std::uint32_t>(atomic.size()));
    return b;
  };
  const Bytes untextured = modelOf({geometryStruct(0x02, 0, {})}, kStampSa);
  Bytes cutInStruct = whole;
  // Dropping the last 20 bytes cuts into the geometry struct itself, where the flip must raise an
  // error and leave the file as it was.
  cutInStruct.resize(whole.size() - 20);

  struct Case {
    const char* what;
    Bytes model;
    Bytes after;           // the file afterwards
    const char* message;   // start of the message shown; nullptr: an error is raised
  };
  const Case cases[] = {
      {"whole model", whole, wholeFlipped, "Dff model UV flipped!"},
      {"model cut short behind its geometries", cutModel(whole), cutModel(wholeFlipped), "Dff model UV flipped!"},
      {"no coordinates", untextured, untextured, "The model \"%s\" holds no texture coordinates to flip"},
      {"cut inside the geometry struct", cutInStruct, cutInStruct, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.clear();
    const std::string path = write(c.model);
    if (c.message) {
      dff::uvflipdff(path);
      ASSERT_EQ(dialogs_.messages().size(), 1u);
      // The expected message is formatted with the path and matched as a prefix: rfind(start, 0)
      // returns 0 only when the text begins with it.
      const std::string start = texts::format(c.message, {path});
      EXPECT_EQ(dialogs_.messages()[0].text.rfind(start, 0), 0u) << dialogs_.messages()[0].text;
    } else {
      EXPECT_THROW(dff::uvflipdff(path), texts::Error);
      EXPECT_TRUE(dialogs_.messages().empty());
    }
    // In every case the file on disk must end up holding exactly the expected bytes, whether
    // flipped or unchanged.
    EXPECT_EQ(stream::readFile(path), c.after);
  }
}

}  // namespace
