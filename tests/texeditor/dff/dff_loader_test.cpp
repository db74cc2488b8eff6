/*
 * Checks what TDffLoader reads from a model and how it rewrites texture coordinates in place when
 * FlipUV is set, using models built byte by byte by the dfftest builder. `load` runs
 * LoadFromStream over a MemoryStream and hands back the stream bytes afterwards, so a test can
 * compare the whole file before and after. `sample` gives one shared model of two clumps, built
 * once with the original v values and once with 1 - v as the expected flip. The remaining tests
 * feed in broken or lying chunk layouts, every truncation and deep nesting, and expect the loader
 * to stop or skip without growing the stream or losing what it has read.
 */
#include "texeditor/dff/dff_loader.h"

#include <gtest/gtest.h>

#include <bit>

#include "tests/texeditor/dff/dff_builder.h"

using namespace dfftest;
using dff::TDffLoader;

namespace {

// Every U in the sample uses this bit pattern, so the tests compare U through bit_cast: a NaN
// never compares equal as a float.
constexpr std::uint32_t kU = 0x7FA00001;  // a signalling NaN: its bytes must survive as they are

// The size check holds on every load: flipping only overwrites bytes in place and never adds or
// drops any. `after`, when given, receives the stream contents after the load, which holds the
// rewritten bytes when `flip` is true.
dff::TDffLoader load(const Bytes& bytes, bool flip = false, Bytes* after = nullptr) {
  TDffLoader l;
  l.FlipUV = flip;
  stream::MemoryStream s(bytes);
  l.LoadFromStream(s);
  EXPECT_EQ(s.size(), bytes.size());
  if (after) *after = s.data();
  return l;
}

// The strings go into the material in the given order; the TextureStrings test shows the first
// becomes the texture name and the last of the rest the alpha name.
MaterialSpec tex(std::vector<std::string> names) {
  MaterialSpec m;
  for (const std::string& n : names) m.textureStrings.push_back(text(n));
  return m;
}

// A clump with a textured, prelit geometry with normals, an untextured one and
// a second clump with one more textured geometry.
Model sample(std::uint32_t stamp, bool surface, std::vector<float> vs) {
  GeometrySpec textured;
  textured.flags = 0x02 | 0x04 | 0x08 | 0x10;
  // One coordinate pair is written per v, so with four vs the flip test sees four UVs and four
  // positions.
  for (float v : vs) textured.uvs.push_back({kU, v});
  textured.triangles = 2;
  textured.materials = {tex({"brick"}), tex({"glass", "glass_a"})};
  textured.binMesh = true;
  GeometrySpec plain;
  plain.vertices = 3;
  plain.materials = {tex({"plain"})};
  GeometrySpec second;
  second.flags = 0x02 | 0x04;
  // The second clump's only v is the first of `vs`, so the flip test expects it to read 0.75 after
  // reading 0.25.
  second.uvs = {{std::bit_cast<std::uint32_t>(0.5f), vs.front()}};
  second.materials = {tex({"other"})};
  // Model is {stamp, surface block wanted, clumps}, and each clump is {frame count, frame names,
  // geometries}.
  return {stamp, surface, {{1, {"root"}, {textured, plain}}, {1, {}, {second}}}};
}

struct StampCase {
  const char* game;
  std::uint32_t stamp;
  bool surface;
};

class FlipByStamp : public testing::TestWithParam<StampCase> {};

// Built with 1 - v per value: 0.25 becomes 0.75, 0.0 becomes 1.0, 1.5 becomes -0.5 and 1.0 becomes
// 0.0. Because the whole file is compared, any other changed byte fails the test, the NaN U bytes
// included.
TEST_P(FlipByStamp, ChangesOnlyTheVFloatsOfTexturedGeometries) {
  const auto [game, stamp, surface] = GetParam();
  const std::vector<float> vs = {0.25f, 0.0f, 1.5f, 1.0f};
  const Bytes original = build(sample(stamp, surface, vs));
  const Bytes expected = build(sample(stamp, surface, {0.75f, 1.0f, -0.5f, 0.0f}));
  // Guards against a vacuous pass: the two builds must differ or the flip would change nothing.
  ASSERT_NE(original, expected);

  Bytes flipped;
  TDffLoader l = load(original, true, &flipped);
  EXPECT_EQ(flipped, expected) << game;
  EXPECT_EQ(l.FlipSkipped, 0u);

  ASSERT_EQ(l.Clumps.size(), 2u);
  const dff::TDFFGeometry& g = l.Clumps[0].GeometryList.Geometries[0];
  ASSERT_EQ(g.Data.UVs.size(), 4u);
  EXPECT_EQ(g.Data.UVs[0].V, 0.75f);
  EXPECT_EQ(g.Data.UVs[2].V, -0.5f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(g.Data.UVs[0].U), kU);
  // The arrays behind the coordinates sit where the layout says.
  EXPECT_EQ(g.Data.Surface[1], surface ? 0.5f : 0.0f);
  ASSERT_EQ(g.Data.Positions.size(), 4u);
  EXPECT_EQ(g.Data.Positions[3][0], 3.0f);
  EXPECT_EQ(g.Data.Normals.at(3)[2], 1.0f);
  EXPECT_EQ(g.Data.Prelit.at(1), 0xC0A08001u);
  EXPECT_EQ(g.Data.BoundingSphere.Sphere[3], 2.0f);

  // Read again without the flip: the records match, the data stays.
  Bytes unchanged;
  // Reading the flipped bytes with FlipUV off must leave them untouched, and the loader must
  // report the already flipped value.
  TDffLoader r = load(flipped, false, &unchanged);
  EXPECT_EQ(unchanged, flipped);
  EXPECT_EQ(r.Clumps[1].GeometryList.Geometries[0].Data.UVs.at(0).V, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Games, FlipByStamp,
                         testing::Values(StampCase{"GTA3", kStampGta3, true},
                                         StampCase{"GTA3 PC", kStampGta3Pc, true},
                                         StampCase{"GTAVC", kStampVc, false},
                                         StampCase{"SAN ANDREAS", kStampSa, false},
                                         StampCase{"VC XBOX", kStampXbox, false}),
                         [](const auto& info) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so spaces in the game names become underscores.
                           std::string n = info.param.game;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST(DffLoader, ReadsTheRecordsOfAModel) {
  const TDffLoader l = load(build(sample(kStampVc, false, {0.25f, 0.5f})));
  ASSERT_EQ(l.Clumps.size(), 2u);
  const dff::TDFFClump& c = l.Clumps[0];
  EXPECT_EQ(c.AtomicCount, 2u);
  // AtomicCount is the number the clump struct declares; AtomicCounter is the number of atomic
  // chunks actually read.
  ASSERT_EQ(c.AtomicCounter, 2u);
  EXPECT_EQ(c.Atomics[1].Geometry, 1u);
  EXPECT_EQ(c.Atomics[1].Flags, 5u);
  ASSERT_EQ(c.FrameList.Data.Frames.size(), 1u);
  EXPECT_EQ(c.FrameList.Data.Frames[0].Name, "root");
  EXPECT_EQ(c.FrameList.Data.Frames[0].Parent, -1);
  EXPECT_EQ(c.FrameList.Data.Frames[0].Rotation[2][2], 1.0f);
  ASSERT_EQ(c.GeometryList.Counter, 2u);
  const dff::TDFFGeometry& g = c.GeometryList.Geometries[0];
  EXPECT_EQ(g.Data.TriangleCount, 2u);
  EXPECT_EQ(g.Data.Triangles.at(1).Words[3], 2u);
  EXPECT_EQ(g.MaterialList.FirstIndex, 0xFFFFFFFFu);
  ASSERT_EQ(g.MaterialList.Counter, 2u);
  EXPECT_EQ(g.MaterialList.Materials[1].Texture.Name, "glass");
  EXPECT_EQ(g.MaterialList.Materials[1].StructData[4], 0xFF);
  EXPECT_EQ(g.MaterialSplit.SplitCount, 2u);
  ASSERT_EQ(g.MaterialSplit.Splits.size(), 2u);
  EXPECT_EQ(g.MaterialSplit.Splits[1].Material, 1u);
  EXPECT_EQ(g.MaterialSplit.Splits[1].Indices, (std::vector<std::uint32_t>{0, 1, 2}));
  // The untextured geometry has no coordinates, so its UVs stay empty.
  EXPECT_TRUE(c.GeometryList.Geometries[1].Data.UVs.empty());
}

TEST(DffLoader, TextureStrings) {
  struct Case {
    std::vector<Bytes> strings;
    const char* name;
    const char* alpha;
  };
  const Bytes brick = text("brick");
  // Cases in order: the alpha name is the last string after the first; bytes after the first zero
  // are dropped; surrounding spaces, tabs and leading control bytes are trimmed while a trailing
  // 0x7F stays; a string with no zero byte is read to its end; an empty string gives empty names.
  const Case cases[] = {
      {{brick}, "brick", ""},
      {{brick, text("brick_a")}, "brick", "brick_a"},
      {{brick, text("first_a"), text("second_a")}, "brick", "second_a"},
      {{Bytes{'b', 'r', 'i', 'c', 'k', 0, 0, 0, 'x', 'y'}}, "brick", ""},
      {{text("  brick \t"), text("\x01 mask\x7f")}, "brick", "mask\x7f"},
      {{Bytes{'b', 'r', 'i', 'c', 'k'}}, "brick", ""},  // no zero byte at all
      {{Bytes{}}, "", ""},
  };
  for (const Case& c : cases) {
    GeometrySpec g;
    // The raw byte strings are used as they stand, without going through `text`.
    g.materials = {{c.strings}};
    const TDffLoader l = load(build({kStampSa, false, {{1, {}, {g}}}}));
    const dff::TDFFTexture& t = l.Clumps.at(0).GeometryList.Geometries.at(0).MaterialList.Materials.at(0).Texture;
    EXPECT_EQ(t.Name, c.name);
    EXPECT_EQ(t.AlphaName, c.alpha);
  }
}

TEST(DffLoader, FrameNamesGoToTheFramesInOrder) {
  struct Case {
    std::uint32_t frames;
    std::vector<std::string> names;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {3, {"body", "wheel"}, {"body", "wheel", ""}},   // more frames than names
      {2, {"a", "b", "c"}, {"a", "b"}},                 // more names than frames
      {0, {"lost"}, {}},
  };
  // Names go to the frames in order: extra names are dropped, frames without a name get an empty
  // one, and zero frames give no frames.
  for (const Case& c : cases) {
    const TDffLoader l = load(build({kStampSa, false, {{c.frames, c.names, {}}}}));
    const auto& frames = l.Clumps.at(0).FrameList.Data.Frames;
    ASSERT_EQ(frames.size(), c.expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].Name, c.expected[i]);
  }
}

// Count keeps the declared number, whether 0, 1 or 7, while Counter and Materials follow the three
// material chunks actually present.
TEST(DffLoader, MaterialRecordsFollowTheChunksNotTheDeclaredCount) {
  for (std::uint32_t declared : {0u, 1u, 7u}) {
    GeometrySpec g;
    g.materials = {tex({"a"}), tex({"b"}), tex({"c"})};
    g.declaredMaterials = declared;
    const TDffLoader l = load(build({kStampSa, false, {{1, {}, {g}}}}));
    const dff::TDFFMaterialList& m = l.Clumps.at(0).GeometryList.Geometries.at(0).MaterialList;
    EXPECT_EQ(m.Count, declared);
    EXPECT_EQ(m.Counter, 3u);
    ASSERT_EQ(m.Materials.size(), 3u);
    EXPECT_EQ(m.Materials[2].Texture.Name, "c");
  }
}

// Chunk-level walks: each case is a list of top-level chunks.
TEST(DffLoader, WalkEndsAndSkips) {
  const std::uint32_t sa = kStampSa;
  // A clump struct that holds only an atomic count of 1; `emptyClump` wraps just this struct.
  const Bytes clumpStruct = chunk(0x1, Writer{}.u32(1).b);
  const Bytes emptyClump = chunk(0x10, clumpStruct);
  GeometrySpec g;
  g.materials = {tex({"brick"})};
  const Bytes oneGeometry = clump({1, {}, {g}}, sa, false);
  struct Case {
    const char* what;
    Bytes file;
    std::size_t clumps;
    std::uint32_t geometries;  // of the first clump
  };
  // Chunk type 0 ends whatever level it appears in, so later chunks are not read. An oversized
  // child still leaves the clump counted, and the walk then goes on to the next clump. A trailing
  // header shorter than 12 bytes is ignored. A clump claiming 0xFFFFFFF0 bytes still counts as a
  // clump, and the clump behind it is read as well, giving three.
  const Case cases[] = {
      {"type 0 ends the top level", join({emptyClump, chunk(0, {}), oneGeometry}), 1, 0},
      {"type 0 ends the clump",
       chunk(0x10, join({clumpStruct, chunk(0, Writer{}.u32(9).b), chunk(0x1A, chunk(0xF, {}))})), 1, 0},
      {"zero extension skipped",
       chunk(0x10, join({chunk(0x3, {}), chunk(0x1A, join({chunk(0xF, {}), chunk(0x3, {}), chunk(0xF, {})}))})), 1,
       2},
      {"unknown type skipped with its children", join({chunk(0x99, oneGeometry), oneGeometry}), 1, 1},
      {"geometry without clump", join({chunk(0xF, chunk(0x1, geometryStruct(g, false))), oneGeometry}), 1, 1},
      {"structs, strings and bin mesh without records",
       join({chunk(0x1, Writer{}.u32(5).b), chunk(0x7, chunk(0x6, chunk(0x2, text("x")))),
             chunk(0x50E, Writer{}.u32(0).u32(1).u32(0).b), chunk(0x14, chunk(0x1, Bytes(16, 1))), oneGeometry}),
       1, 1},
      {"child past its parent's end",
       join({chunk(0x10, join({clumpStruct, Writer{}.u32(0x1A).u32(100).u32(sa).b})), oneGeometry}), 2, 0},
      {"header cut short", join({oneGeometry, Bytes{0x10, 0, 0}}), 1, 1},
      // A model cut short is read as far as its chunks are whole: the cut
      // clump is there, and so is what it holds whole.
      {"data cut short", join({oneGeometry, Writer{}.u32(0x10).u32(64).u32(sa).b}), 2, 1},
      {"huge size", join({oneGeometry, Writer{}.u32(0x10).u32(0xFFFFFFF0u).u32(sa).b, oneGeometry}), 3, 1},
      {"clump cut inside its atomic", Bytes(oneGeometry.begin(), oneGeometry.end() - 10), 1, 1},
      {"empty file", {}, 0, 0},
  };
  for (const Case& c : cases) {
    // Every case loads with the flip on, so the walk through broken chunks also runs the rewrite
    // path.
    const TDffLoader l = load(c.file, true);
    ASSERT_EQ(l.Clumps.size(), c.clumps) << c.what;
    if (c.clumps) {
      EXPECT_EQ(l.Clumps[0].GeometryList.Counter, c.geometries) << c.what;
    }
  }
}

TEST(DffLoader, LyingCountsStayInsideTheChunk) {
  // A geometry that declares four billion vertices with coordinates, and one
  // whose coordinates run past its struct: neither is read or flipped.
  GeometrySpec g;
  g.flags = 0x02 | 0x04;
  g.uvs = {{kU, 0.25f}, {kU, 0.5f}};
  Bytes st = geometryStruct(g, false);
  Bytes huge = st;
  // Word 8 of the struct header is overwritten with 0xFFFFFFFF as the vertex count.
  stream::storeU32(huge.data() + 8, 0xFFFFFFFFu);
  // The 16-byte header plus 12 bytes: one whole 8-byte (u, v) pair and half of the next.
  Bytes cut(st.begin(), st.begin() + 16 + 12);  // header and one and a half pairs
  for (const Bytes& s : {huge, cut}) {
    const Bytes file = chunk(0x10, chunk(0x1A, chunk(0xF, chunk(0x1, s))));
    Bytes after;
    const TDffLoader l = load(file, true, &after);
    EXPECT_EQ(after, file);
    // Each of the two structs leaves the file byte for byte the same and counts once in
    // FlipSkipped.
    EXPECT_EQ(l.FlipSkipped, 1u);
    const dff::TDFFGeometry& r = l.Clumps.at(0).GeometryList.Geometries.at(0);
    EXPECT_TRUE(r.Data.UVs.empty());
    EXPECT_TRUE(r.Data.Positions.empty());
  }
  // Lying frame, split and index counts.
  Bytes frames = Writer{}.u32(0x7FFFFFFF).b;
  // The bin mesh declares 0xFFFFFFFF splits, and its one split declares 0xFFFFFFFF indices. Only
  // that split's header fits in the chunk, so exactly one split is made, with no indices.
  Bytes mesh = Writer{}.u32(0).u32(0xFFFFFFFFu).u32(0).u32(0xFFFFFFFFu).u32(0).b;
  const TDffLoader l = load(chunk(0x10, join({chunk(0xE, chunk(0x1, frames)),
                                              chunk(0xF, chunk(0x3, chunk(0x50E, mesh)))})));
  EXPECT_EQ(l.Clumps.at(0).FrameList.Data.Count, 0x7FFFFFFFu);
  EXPECT_TRUE(l.Clumps[0].FrameList.Data.Frames.empty());
  const dff::TDFFMaterialSplit& m = l.Clumps[0].GeometryList.Geometries.at(0).MaterialSplit;
  EXPECT_EQ(m.SplitCount, 0xFFFFFFFFu);
  ASSERT_EQ(m.Splits.size(), 1u);
  EXPECT_TRUE(m.Splits[0].Indices.empty());
}

TEST(DffLoader, EveryCutOfAModelReadsSafely) {
  const Bytes full = build(sample(kStampGta3, true, {0.25f, 0.5f}));
  // Every prefix length from 0 to the full size is tried, each with the flip on, and none may
  // change the stream's size.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    Bytes after;
    load(part, true, &after);
    ASSERT_EQ(after.size(), n);
  }
}

TEST(DffLoader, DeepNestingEnds) {
  Bytes b = chunk(0x2, text("deep"));
  // 2000 nested extension chunks with a string at the bottom; the load must return and still
  // record the clump.
  for (int i = 0; i < 2000; ++i) b = chunk(0x3, b);
  const TDffLoader l = load(chunk(0x10, b));
  EXPECT_EQ(l.Clumps.size(), 1u);
}

TEST(DffLoader, LoadingAgainStartsFromNothing) {
  TDffLoader l;
  stream::MemoryStream a(build(sample(kStampSa, false, {0.5f})));
  l.LoadFromStream(a);
  ASSERT_EQ(l.Clumps.size(), 2u);
  stream::MemoryStream b(build({kStampSa, false, {{1, {}, {}}}}));
  // The second load replaces the first model's clumps rather than adding to them, and Clear
  // empties the loader.
  l.LoadFromStream(b);
  ASSERT_EQ(l.Clumps.size(), 1u);
  EXPECT_EQ(l.Clumps[0].GeometryList.Counter, 0u);
  l.Clear();
  EXPECT_TRUE(l.Clumps.empty());
}

}  // namespace
