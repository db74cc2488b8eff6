/*
 * Serialises test models into nested little-endian chunks. Writer appends u16, u32 and f32 values
 * to its buffer `b`. chunk wraps a finished payload in a 12-byte header of type, payload size and
 * stamp. The builders then nest upward: geometry struct, materials, geometry, frame and geometry
 * lists, then clump. build concatenates one clump per ClumpSpec and passes the model's stamp and
 * surface flag down to every level. Each size field is read from a complete payload, so an inner
 * level must be fully built before it is wrapped.
 */
#include "tests/texeditor/dff/dff_builder.h"

#include <bit>

namespace dfftest {

// Low byte first, for example 0x1234 appends 34 then 12.
Writer& Writer::u16(std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  return *this;
}

Writer& Writer::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return *this;
}

// bit_cast keeps the float's exact bits, so 1.0f appends 00 00 80 3F.
Writer& Writer::f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }

Writer& Writer::raw(const Bytes& bytes) {
  b.insert(b.end(), bytes.begin(), bytes.end());
  return *this;
}

// Three u32 header fields, then the payload; an empty payload gives exactly 12 bytes with size 0.
Bytes chunk(std::uint32_t type, const Bytes& data, std::uint32_t stamp) {
  Writer w;
  w.u32(type).u32(static_cast<std::uint32_t>(data.size())).u32(stamp).raw(data);
  return w.b;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Writer w;
  for (const Bytes& p : parts) w.raw(p);
  return w.b;
}

// The do-while always adds at least one NUL, so "abc" becomes 4 bytes and "abcd" becomes 8.
Bytes text(std::string_view s) {
  Bytes b(s.begin(), s.end());
  do b.push_back(0);
  while (b.size() % 4 != 0);
  return b;
}

Bytes geometryStruct(const GeometrySpec& g, bool surface) {
  // When uvs are given, their count sets the vertex count and `vertices` is ignored.
  const std::uint32_t n = g.uvs.empty() ? g.vertices : static_cast<std::uint32_t>(g.uvs.size());
  Writer w;
  w.u16(g.flags).u16(1).u32(g.triangles).u32(n).u32(1);
  // The surface block is three floats placed right after the 16-byte header, so every later field
  // shifts by 12 bytes.
  if (surface) w.f32(1.0f).f32(0.5f).f32(0.25f);
  // Each vertex value differs (base plus index), so a shifted offset would be visible.
  if (g.flags & 0x08)
    for (std::uint32_t i = 0; i < n; ++i) w.u32(0xC0A08000u + i);
  // Uvs are written only under flag 0x04, u as its raw bits and then v.
  if (g.flags & 0x04)
    for (const Uv& uv : g.uvs) w.u32(uv.uBits).f32(uv.v);
  // Four u16 per triangle.
  for (std::uint32_t i = 0; i < g.triangles; ++i) w.u16(1).u16(0).u16(0).u16(2);
  // The last u32 records whether normals follow; the normals loop below tests the same flag 0x10.
  w.f32(0.25f).f32(0.5f).f32(0.75f).f32(2.0f).u32(1).u32(g.flags & 0x10 ? 1 : 0);
  // Positions and normals use 0.25 and 0.75 too: a flip at a wrong offset
  // would change them.
  for (std::uint32_t i = 0; i < n; ++i) w.f32(static_cast<float>(i)).f32(0.25f).f32(0.75f);
  if (g.flags & 0x10)
    for (std::uint32_t i = 0; i < n; ++i) w.f32(0.0f).f32(0.25f).f32(1.0f);
  return w.b;
}

namespace {

// A material chunk holds its struct, whose fourth u32 is 1 only when texture strings exist. It
// then holds a texture chunk 0x6 (a struct of 0x1106, one String chunk per payload, and an empty
// extension) only when strings exist. An empty extension always closes it.
Bytes material(const MaterialSpec& m, std::uint32_t stamp) {
  Writer st;
  st.u32(0).u32(0xFFFFFFFFu).u32(0).u32(m.textureStrings.empty() ? 0 : 1);
  st.f32(1.0f).f32(1.0f).f32(1.0f);
  Bytes data = chunk(0x1, st.b, stamp);
  if (!m.textureStrings.empty()) {
    Writer tex;
    tex.raw(chunk(0x1, Writer{}.u32(0x1106).b, stamp));
    for (const Bytes& s : m.textureStrings) tex.raw(chunk(0x2, s, stamp));
    tex.raw(chunk(0x3, {}, stamp));
    data = join({data, chunk(0x6, tex.b, stamp)});
  }
  return chunk(0x7, join({data, chunk(0x3, {}, stamp)}), stamp);
}

// One split per material: 3 indices (0, 1, 2) with material index i. The header's total is
// splits*3; for 2 materials the header is 0, 2, 6.
Bytes binMesh(const GeometrySpec& g) {
  Writer w;
  const std::uint32_t splits = static_cast<std::uint32_t>(g.materials.size());
  w.u32(0).u32(splits).u32(splits * 3);
  for (std::uint32_t i = 0; i < splits; ++i) w.u32(3).u32(i).u32(0).u32(1).u32(2);
  return w.b;
}

}  // namespace

Bytes geometry(const GeometrySpec& g, std::uint32_t stamp, bool surface) {
  // declaredMaterials can differ from the real count, so the list header can disagree with the
  // material chunks that follow it.
  const std::uint32_t declared =
      g.declaredMaterials.value_or(static_cast<std::uint32_t>(g.materials.size()));
  Writer list;
  Writer ls;
  ls.u32(declared);
  for (std::uint32_t i = 0; i < declared; ++i) ls.u32(0xFFFFFFFFu);
  list.raw(chunk(0x1, ls.b, stamp));
  for (const MaterialSpec& m : g.materials) list.raw(material(m, stamp));
  // The geometry's extension holds a bin mesh chunk only when binMesh is set; otherwise it is
  // empty.
  Bytes ext = g.binMesh ? chunk(0x50E, binMesh(g), stamp) : Bytes{};
  return chunk(0xF, join({chunk(0x1, geometryStruct(g, surface), stamp), chunk(0x8, list.b, stamp),
                          chunk(0x3, ext, stamp)}),
               stamp);
}

Bytes clump(const ClumpSpec& c, std::uint32_t stamp, bool surface) {
  const auto geometries = static_cast<std::uint32_t>(c.geometries.size());
  Writer frames;
  frames.u32(c.frames);
  for (std::uint32_t i = 0; i < c.frames; ++i) {
    // k%4==0 sets indices 0, 4 and 8, an identity matrix. The first frame's parent is 0xFFFFFFFF
    // and every later frame's is 0.
    for (int k = 0; k < 9; ++k) frames.f32(k % 4 == 0 ? 1.0f : 0.0f);
    frames.f32(0).f32(0).f32(0).u32(i == 0 ? 0xFFFFFFFFu : 0).u16(0).u16(0);
  }
  Writer frameList;
  frameList.raw(chunk(0x1, frames.b, stamp));
  // The loop runs to the larger of frames and names, so extra names still get extensions. Frames
  // without a name get an empty extension.
  for (std::uint32_t i = 0; i < c.frames || i < c.frameNames.size(); ++i) {
    Bytes name = i < c.frameNames.size() ? chunk(0x253F2FE, Bytes(c.frameNames[i].begin(), c.frameNames[i].end()), stamp)
                                         : Bytes{};
    frameList.raw(chunk(0x3, name, stamp));
  }
  Writer geometryList;
  geometryList.raw(chunk(0x1, Writer{}.u32(geometries).b, stamp));
  for (const GeometrySpec& g : c.geometries) geometryList.raw(geometry(g, stamp, surface));

  Writer data;
  // The geometry count is also written as the clump's atomic count.
  data.raw(chunk(0x1, Writer{}.u32(geometries).u32(0).u32(0).b, stamp));
  data.raw(chunk(0xE, frameList.b, stamp));
  data.raw(chunk(0x1A, geometryList.b, stamp));
  for (std::uint32_t i = 0; i < geometries; ++i) {
    // Atomic i uses frame 0 and geometry i.
    Bytes st = Writer{}.u32(0).u32(i).u32(5).u32(0).b;
    data.raw(chunk(0x14, join({chunk(0x1, st, stamp), chunk(0x3, {}, stamp)}), stamp));
  }
  data.raw(chunk(0x3, {}, stamp));
  return chunk(0x10, data.b, stamp);
}

// Clumps are concatenated with no outer chunk around them.
Bytes build(const Model& m) {
  Writer w;
  for (const ClumpSpec& c : m.clumps) w.raw(clump(c, m.stamp, m.surface));
  return w.b;
}

}  // namespace dfftest
