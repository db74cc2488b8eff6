#pragma once
// The plain records that the DFF reader fills: clumps with their frames,
// geometries (vertex arrays, materials with their texture names, bin-mesh
// splits) and atomics. A new record is all zeros and empty arrays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dff {

// Chunk types the reader handles; every other type is skipped by its size.
enum ChunkType : std::uint32_t {
  kStruct = 0x1,
  kString = 0x2,
  kExtension = 0x3,
  kTexture = 0x6,
  kMaterial = 0x7,
  kMaterialList = 0x8,
  kFrameList = 0xE,
  kGeometry = 0xF,
  kClump = 0x10,
  kAtomic = 0x14,
  kGeometryList = 0x1A,
  kBinMesh = 0x50E,
  kNodeName = 0x253F2FE,
};

// Bits of the geometry flags word that decide which vertex arrays its struct holds.
enum GeometryFlag : std::uint16_t {
  kGeometryTextured = 0x04,
  kGeometryPrelit = 0x08,
  kGeometryNormals = 0x10,
  kGeometryTextured2 = 0x80,  // two texture-coordinate sets
};

// Bit of the second word: the geometry's vertex data is in a platform's own
// form, not in the struct.
constexpr std::uint16_t kGeometryNative = 0x0100;

using Vec3 = std::array<float, 3>;

struct TDFFFrame {
  std::string Name;
  std::array<Vec3, 3> Rotation{};  // three rows of three
  Vec3 Position{};
  std::int32_t Parent = 0;
  std::array<std::uint16_t, 2> Flags{};  // the flags word read as two halves
};

struct TDFFDataFrameList {
  std::uint32_t Count = 0;  // as the frame-list struct declares it
  std::vector<TDFFFrame> Frames;
};

struct TDFFFrameList {
  TDFFDataFrameList Data;
};

struct TDFFUV {
  float U = 0;
  float V = 0;
};

// One 8-byte triangle record, kept as its four 16-bit words.
struct TDFFTriangle {
  std::array<std::uint16_t, 4> Words{};
};

struct TDFFBoundingSphere {
  std::array<float, 4> Sphere{};
  std::array<std::uint32_t, 2> Words{};
};

struct TDFFDataGeometry {
  std::uint16_t Flags = 0;
  // The struct's second word: from RenderWare 3.4 on, its low byte counts
  // the texture-coordinate sets.
  std::uint16_t TexSets = 0;
  std::uint32_t TriangleCount = 0;
  std::uint32_t VertexCount = 0;
  std::uint32_t MorphCount = 0;
  Vec3 Surface{};
  std::vector<std::uint32_t> Prelit;
  std::vector<TDFFUV> UVs;                   // the first texture-coordinate set
  std::vector<std::vector<TDFFUV>> MoreUVs;  // the sets after it
  std::vector<TDFFTriangle> Triangles;
  TDFFBoundingSphere BoundingSphere;
  std::vector<Vec3> Positions;
  std::vector<Vec3> Normals;
};

struct TDFFTexture {
  std::string Name;
  std::string AlphaName;
  std::uint8_t NameSeen = 0;  // 1 once the texture name has been taken
};

struct TDFFMaterial {
  std::array<std::uint8_t, 29> StructData{};  // raw, not interpreted
  std::uint32_t StructOffset = 0;  // stream position of the material struct's data
  TDFFTexture Texture;
};

struct TDFFMaterialList {
  std::uint32_t Count = 0;  // as declared
  std::uint32_t FirstIndex = 0;
  std::vector<TDFFMaterial> Materials;
  std::uint16_t Counter = 0;  // material chunks met
};

struct TDFFSplit {
  std::uint32_t IndexCount = 0;
  std::uint32_t Material = 0;
  std::vector<std::uint32_t> Indices;
};

struct TDFFMaterialSplit {
  std::uint32_t Flags = 0;
  std::uint32_t SplitCount = 0;
  std::uint32_t IndexTotal = 0;
  std::vector<TDFFSplit> Splits;
};

struct TDFFGeometry {
  TDFFDataGeometry Data;
  TDFFMaterialList MaterialList;
  TDFFMaterialSplit MaterialSplit;
};

struct TDFFGeometryList {
  std::uint32_t Count = 0;  // as declared
  std::vector<TDFFGeometry> Geometries;
  std::uint32_t Counter = 0;  // geometry chunks met
};

struct TDFFAtomic {
  std::uint32_t Frame = 0;
  std::uint32_t Geometry = 0;
  std::uint32_t Flags = 0;
  std::uint32_t Reserved = 0;
};

struct TDFFClump {
  std::uint32_t AtomicCount = 0;  // as declared
  TDFFFrameList FrameList;
  TDFFGeometryList GeometryList;
  std::vector<TDFFAtomic> Atomics;
  std::uint16_t AtomicCounter = 0;  // atomic chunks met
};

// The reader's note of one chunk while it is walked.
struct TDFFChunkHeader {
  std::uint32_t Type = 0;
  std::uint32_t Size = 0;
  std::uint16_t StampLow = 0;
  std::uint16_t StampHigh = 0;
  std::size_t DataStart = 0;  // stream position right behind the header
};

}  // namespace dff
