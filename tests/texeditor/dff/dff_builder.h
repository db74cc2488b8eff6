#pragma once
// Builds small DFF models chunk by chunk, laid out as the games' exporters
// write them, for the reader tests and the fuzz seeds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dfftest {

using Bytes = std::vector<std::uint8_t>;

// Library stamps of the game targets.
constexpr std::uint32_t kStampGta3 = 0x0800FFFF;
constexpr std::uint32_t kStampGta3Pc = 0x0C02FFFF;
constexpr std::uint32_t kStampVc = 0x1003FFFF;
constexpr std::uint32_t kStampSa = 0x1803FFFF;
constexpr std::uint32_t kStampXbox = 0x1400FFFF;

struct Writer {
  Bytes b;
  Writer& u16(std::uint16_t v);
  Writer& u32(std::uint32_t v);
  Writer& f32(float v);
  Writer& raw(const Bytes& bytes);
};

Bytes chunk(std::uint32_t type, const Bytes& data, std::uint32_t stamp = kStampSa);
Bytes join(std::initializer_list<Bytes> parts);
// A string payload as exporters write it: the text, then zero bytes up to a
// multiple of four (at least one).
Bytes text(std::string_view s);

struct Uv {
  std::uint32_t uBits;  // u as raw bits, so that its exact bytes can be checked
  float v;
};

struct MaterialSpec {
  std::vector<Bytes> textureStrings;  // payloads of the texture's String chunks
};

struct GeometrySpec {
  std::uint16_t flags = 0x02;  // positions
  std::vector<Uv> uvs;         // with flag 0x04: one per vertex
  std::uint32_t vertices = 2;  // vertex count when there are no uvs
  std::uint32_t triangles = 1;
  std::vector<MaterialSpec> materials;
  std::optional<std::uint32_t> declaredMaterials;  // else the real count
  bool binMesh = false;
};

struct ClumpSpec {
  std::uint32_t frames = 1;
  std::vector<std::string> frameNames;  // node names, in frame order
  std::vector<GeometrySpec> geometries;
};

struct Model {
  std::uint32_t stamp = kStampSa;
  bool surface = false;  // whether geometry structs carry the surface block
  std::vector<ClumpSpec> clumps;
};

Bytes geometryStruct(const GeometrySpec& g, bool surface);
Bytes geometry(const GeometrySpec& g, std::uint32_t stamp, bool surface);
Bytes clump(const ClumpSpec& c, std::uint32_t stamp, bool surface);
Bytes build(const Model& m);

}  // namespace dfftest
