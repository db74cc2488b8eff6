#include "texeditor/dff/dff_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/scope/scope_exit.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"

namespace dff {
namespace {

// Real models nest about ten chunks deep; the bound keeps a hostile file from
// exhausting the stack. Chunks below it are skipped by their size.
constexpr int kMaxDepth = 64;

constexpr std::size_t kFrameBytes = 56;
constexpr std::size_t kMaterialStructBytes = 29;

// Reads within one chunk's data: every field is checked against the chunk's
// end before it is read, so nothing reaches into the neighbouring chunks.
class ChunkData {
 public:
  ChunkData(stream::MemoryStream& s, const TDFFChunkHeader& c)
      : s_(s), end_(c.DataStart + c.Size) {
    s_.seek(c.DataStart);
  }
  std::size_t left() const { return s_.position() < end_ ? end_ - s_.position() : 0; }
  bool has(std::uint64_t n) const { return n <= left(); }
  // Whole records of `size` bytes that still fit, at most `count`.
  std::size_t fitting(std::uint64_t count, std::size_t size) const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, left() / size));
  }
  stream::MemoryStream& s() { return s_; }

  void vec3(Vec3& v) {
    for (float& f : v) f = s_.readF32();
  }

 private:
  stream::MemoryStream& s_;
  std::size_t end_;
};

// The RenderWare version (0xVJNBB) encoded in a library stamp. Stamps before
// 3.2 are the bare version 0x00000VJN.
std::uint32_t versionFromStamp(std::uint32_t stamp) {
  if ((stamp & 0xFFFF0000u) == 0) return stamp << 8;
  return (((stamp >> 14) & 0x3FF00u) + 0x30000u) | ((stamp >> 16) & 0x3Fu);
}

// Cuts spaces and control characters from both ends.
std::string trimmed(std::string_view t) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return std::string(t);
}

}  // namespace

bool hasSurfaceBlock(std::uint32_t stamp) { return versionFromStamp(stamp) < 0x34000u; }

unsigned texCoordSets(std::uint16_t flags, std::uint16_t secondWord, std::uint32_t stamp) {
  if (!(flags & (kGeometryTextured | kGeometryTextured2))) return 0;
  if (versionFromStamp(stamp) >= 0x34000u && (secondWord & 0xFF) != 0) return secondWord & 0xFF;
  return (flags & kGeometryTextured2) ? 2 : 1;
}

void TDffLoader::LoadFromFile(const std::string& path) {
  if (FlipUV) {
    // The flip rewrites the model: a file the user may not write stays as it is.
    // A file without any write permission bit counts as write-protected,
    // whoever runs the program.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) texts::raise(texts::FileOpenError, {path, std::strerror(errno)});
    struct stat st {};
    const bool protectedFile = ::fstat(fd, &st) == 0 && (st.st_mode & 0222) == 0;
    ::close(fd);
    if (protectedFile) texts::raise(texts::FileOpenError, {path, std::strerror(EACCES)});
  }
  std::vector<std::uint8_t> original = stream::readFile(path);
  stream::MemoryStream s(original);
  LoadFromStream(s);
  if (!FlipUV) return;
  if (FlipSkipped != 0) {
    throw texts::Error(texts::format(
        "The texture coordinates of \"%s\" cannot be flipped safely, so the file was not changed.",
        {path}));
  }
  if (s.data() != original) {
    stream::writeFileAtomic(path, s.data());
    FlipWritten = true;
  }
}

void TDffLoader::LoadFromStream(stream::MemoryStream& s) {
  Clear();
  FlipSkipped = 0;
  FlipWritten = false;
  depth_ = 0;
  TDFFChunkHeader whole;
  whole.DataStart = 0;
  whole.Size = static_cast<std::uint32_t>(
      std::min<std::size_t>(s.size(), std::numeric_limits<std::uint32_t>::max()));
  s.seek(0);
  ReadChunks(s, whole, kClump);
}

void TDffLoader::Clear() {
  for (TDFFClump& c : Clumps) {
    c.Atomics.clear();
    c.GeometryList.Geometries.clear();
    c.FrameList.Data.Frames.clear();
  }
  Clumps.clear();
  FrameNameIndex = 0;
}

bool TDffLoader::ReadChunkHeader(stream::MemoryStream& s, std::size_t limit, TDFFChunkHeader& h) {
  const std::size_t end = std::min(limit, s.size());
  if (s.position() > end || end - s.position() < 12) return false;
  h.Type = s.readU32();
  h.Size = s.readU32();
  h.StampLow = s.readU16();
  h.StampHigh = s.readU16();
  h.DataStart = s.position();
  return true;
}

TDFFClump* TDffLoader::currentClump() { return Clumps.empty() ? nullptr : &Clumps.back(); }

TDFFGeometry* TDffLoader::currentGeometry() {
  TDFFClump* c = currentClump();
  if (!c || c->GeometryList.Counter == 0) return nullptr;
  return &c->GeometryList.Geometries[c->GeometryList.Counter - 1];
}

TDFFMaterial* TDffLoader::currentMaterial() {
  TDFFGeometry* g = currentGeometry();
  if (!g || g->MaterialList.Counter == 0) return nullptr;
  return &g->MaterialList.Materials[g->MaterialList.Counter - 1];
}

// Makes the record that a chunk opens. False when the record that would hold
// it does not exist (or its counter is full): the chunk is then skipped.
bool TDffLoader::openRecord(std::uint32_t type) {
  switch (type) {
    case kClump:
      Clumps.emplace_back();
      return true;
    case kGeometry: {
      TDFFClump* c = currentClump();
      if (!c || c->GeometryList.Counter == std::numeric_limits<std::uint32_t>::max()) return false;
      ++c->GeometryList.Counter;
      c->GeometryList.Geometries.resize(c->GeometryList.Counter);
      return true;
    }
    case kMaterial: {
      TDFFGeometry* g = currentGeometry();
      if (!g || g->MaterialList.Counter == std::numeric_limits<std::uint16_t>::max()) return false;
      ++g->MaterialList.Counter;
      g->MaterialList.Materials.resize(g->MaterialList.Counter);
      return true;
    }
    case kAtomic: {
      TDFFClump* c = currentClump();
      if (!c || c->AtomicCounter == std::numeric_limits<std::uint16_t>::max()) return false;
      ++c->AtomicCounter;
      c->Atomics.resize(c->AtomicCounter);
      return true;
    }
    default:
      return true;
  }
}

namespace {
bool isContainer(std::uint32_t type) {
  switch (type) {
    case kExtension:
    case kTexture:
    case kMaterial:
    case kMaterialList:
    case kFrameList:
    case kGeometry:
    case kClump:
    case kAtomic:
    case kGeometryList: return true;
    default: return false;
  }
}
}  // namespace

void TDffLoader::ReadChunks(stream::MemoryStream& s, const TDFFChunkHeader& parent, std::uint32_t owner) {
  if (depth_ >= kMaxDepth) return;
  // The nesting count is restored when this walk level ends.
  ++depth_;
  const scope::ScopeExit restoreDepth([this] { --depth_; });
  const std::size_t end = std::min<std::size_t>(parent.DataStart + parent.Size, s.size());
  s.seek(parent.DataStart);
  while (s.position() < end) {
    TDFFChunkHeader h;
    if (!ReadChunkHeader(s, end, h)) break;
    const std::size_t dataEnd = h.DataStart + h.Size;
    if (dataEnd > end) {
      // Cut short by the file, or reaching past the parent: a container is
      // read as far as its children are whole, a chunk of data not at all,
      // and nothing of this parent after it. A geometry whose struct is cut
      // keeps its coordinates where the flip cannot be sure of them.
      if (isContainer(h.Type)) {
        TDFFChunkHeader whole = h;
        whole.Size = static_cast<std::uint32_t>(end - h.DataStart);
        if (openRecord(h.Type)) readChunk(s, whole, owner);
      } else if (FlipUV && h.Type == kStruct && owner == kGeometry && currentGeometry()) {
        ++FlipSkipped;
      }
      break;
    }
    if (openRecord(h.Type)) readChunk(s, h, owner);
    s.seek(dataEnd);
    if (h.Type == 0) break;
  }
}

void TDffLoader::readChunk(stream::MemoryStream& s, const TDFFChunkHeader& h, std::uint32_t owner) {
  switch (h.Type) {
    case kStruct:
      ReadStruct(s, h, owner);
      break;
    case kString:
    case kNodeName:
      ReadString(s, h, owner);
      break;
    case kExtension:
      // The children belong to the extension's own owner.
      if (h.Size != 0) ReadChunks(s, h, owner);
      break;
    case kBinMesh:
      ReadBinMesh(s, h);
      break;
    default:
      if (isContainer(h.Type)) ReadChunks(s, h, h.Type);
      break;
  }
}

void TDffLoader::ReadStruct(stream::MemoryStream& s, const TDFFChunkHeader& chunk, std::uint32_t owner) {
  ChunkData d(s, chunk);
  switch (owner) {
    case kClump:
      if (TDFFClump* c = currentClump(); c && d.has(4)) c->AtomicCount = s.readU32();
      break;
    case kFrameList: {
      TDFFClump* c = currentClump();
      if (!c || !d.has(4)) break;
      TDFFDataFrameList& fl = c->FrameList.Data;
      fl.Count = s.readU32();
      FrameNameIndex = 0;
      fl.Frames.assign(d.fitting(fl.Count, kFrameBytes), TDFFFrame{});
      for (TDFFFrame& f : fl.Frames) {
        for (Vec3& row : f.Rotation) d.vec3(row);
        d.vec3(f.Position);
        f.Parent = s.readI32();
        f.Flags[0] = s.readU16();
        f.Flags[1] = s.readU16();
      }
      break;
    }
    case kGeometryList:
      if (TDFFClump* c = currentClump(); c && d.has(4)) c->GeometryList.Count = s.readU32();
      break;
    case kGeometry:
      if (TDFFGeometry* g = currentGeometry()) readGeometryStruct(s, chunk, *g);
      break;
    case kMaterialList: {
      TDFFGeometry* g = currentGeometry();
      if (!g) break;
      if (d.has(4)) g->MaterialList.Count = s.readU32();
      if (d.has(4)) g->MaterialList.FirstIndex = s.readU32();
      break;
    }
    case kMaterial: {
      TDFFMaterial* m = currentMaterial();
      if (!m) break;
      m->StructOffset = static_cast<std::uint32_t>(chunk.DataStart);
      m->Texture.NameSeen = 0;
      // Bytes past the struct's own data belong to other chunks: left zero.
      m->StructData.fill(0);
      s.read(m->StructData.data(), std::min(kMaterialStructBytes, d.left()));
      break;
    }
    case kAtomic: {
      TDFFClump* c = currentClump();
      if (!c || c->AtomicCounter == 0) break;
      TDFFAtomic& a = c->Atomics[c->AtomicCounter - 1];
      for (std::uint32_t* w : {&a.Frame, &a.Geometry, &a.Flags, &a.Reserved}) {
        if (!d.has(4)) break;
        *w = s.readU32();
      }
      break;
    }
    default:
      break;
  }
}

void TDffLoader::readGeometryStruct(stream::MemoryStream& s, const TDFFChunkHeader& chunk, TDFFGeometry& g) {
  ChunkData d(s, chunk);
  TDFFDataGeometry& r = g.Data;
  r = TDFFDataGeometry{};
  // The coordinates are rewritten only at a position known to hold them: the
  // whole layout up to their end must lie inside this struct.
  bool uvsHandled = false;
  [&] {
    if (!d.has(16)) return;
    r.Flags = s.readU16();
    r.TexSets = s.readU16();
    r.TriangleCount = s.readU32();
    r.VertexCount = s.readU32();
    r.MorphCount = s.readU32();
    const std::uint64_t n = r.VertexCount;
    const std::uint32_t stamp = static_cast<std::uint32_t>(chunk.StampHigh) << 16 | chunk.StampLow;
    const unsigned sets = texCoordSets(r.Flags, r.TexSets, stamp);
    if (sets == 0) uvsHandled = true;
    // A geometry in a platform's own form keeps no vertex arrays here.
    if (r.TexSets & kGeometryNative) return;

    if (hasSurfaceBlock(stamp)) {
      if (!d.has(12)) return;
      d.vec3(r.Surface);
    }
    if (r.Flags & kGeometryPrelit) {
      if (!d.has(n * 4)) return;
      r.Prelit.resize(n);
      for (std::uint32_t& c : r.Prelit) c = s.readU32();
    }
    if (sets != 0) {
      if (!d.has(n * 8 * sets)) return;
      r.MoreUVs.resize(sets - 1);
      for (unsigned set = 0; set < sets; ++set) {
        std::vector<TDFFUV>& uvs = set == 0 ? r.UVs : r.MoreUVs[set - 1];
        uvs.resize(n);
        for (TDFFUV& uv : uvs) {
          const std::uint32_t uBits = s.readU32();
          float v = s.readF32();
          if (FlipUV) {
            v = 1.0f - v;
            s.seek(s.position() - 8);
            s.writeU32(uBits);  // the same bytes as read
            s.writeF32(v);
          }
          uv = {std::bit_cast<float>(uBits), v};
        }
      }
      uvsHandled = true;
    }
    if (!d.has(std::uint64_t{r.TriangleCount} * 8)) return;
    r.Triangles.resize(r.TriangleCount);
    for (TDFFTriangle& t : r.Triangles)
      for (std::uint16_t& w : t.Words) w = s.readU16();
    if (!d.has(24)) return;
    for (float& f : r.BoundingSphere.Sphere) f = s.readF32();
    for (std::uint32_t& w : r.BoundingSphere.Words) w = s.readU32();
    if (!d.has(n * 12)) return;
    r.Positions.resize(n);
    for (Vec3& p : r.Positions) d.vec3(p);
    if (r.Flags & kGeometryNormals) {
      if (!d.has(n * 12)) return;
      r.Normals.resize(n);
      for (Vec3& p : r.Normals) d.vec3(p);
    }
  }();
  if (FlipUV && !uvsHandled) ++FlipSkipped;
}

void TDffLoader::ReadString(stream::MemoryStream& s, const TDFFChunkHeader& chunk, std::uint32_t owner) {
  ChunkData d(s, chunk);
  std::vector<std::uint8_t> bytes = s.readBytes(d.left());
  auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const std::string text = trimmed(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::size_t>(zero - bytes.begin())));
  if (owner == kTexture) {
    TDFFMaterial* m = currentMaterial();
    if (!m) return;
    TDFFTexture& t = m->Texture;
    (t.NameSeen == 0 ? t.Name : t.AlphaName) = text;
    t.NameSeen = 1;
  } else if (owner == kFrameList) {
    TDFFClump* c = currentClump();
    if (!c) return;
    std::vector<TDFFFrame>& frames = c->FrameList.Data.Frames;
    // Names beyond the last frame are dropped.
    if (FrameNameIndex >= 0 && static_cast<std::size_t>(FrameNameIndex) < frames.size()) {
      frames[static_cast<std::size_t>(FrameNameIndex)].Name = text;
      ++FrameNameIndex;
    }
  }
}

void TDffLoader::ReadBinMesh(stream::MemoryStream& s, const TDFFChunkHeader& chunk) {
  TDFFGeometry* g = currentGeometry();
  if (!g) return;
  ChunkData d(s, chunk);
  TDFFMaterialSplit& m = g->MaterialSplit;
  m = TDFFMaterialSplit{};
  if (!d.has(12)) return;
  m.Flags = s.readU32();
  m.SplitCount = s.readU32();
  m.IndexTotal = s.readU32();
  // Only splits that lie inside the chunk are kept.
  m.Splits.reserve(d.fitting(m.SplitCount, 8));
  for (std::uint32_t i = 0; i < m.SplitCount && d.has(8); ++i) {
    TDFFSplit& sp = m.Splits.emplace_back();
    sp.IndexCount = s.readU32();
    sp.Material = s.readU32();
    if (!d.has(std::uint64_t{sp.IndexCount} * 4)) break;
    sp.Indices.resize(sp.IndexCount);
    for (std::uint32_t& x : sp.Indices) x = s.readU32();
  }
}

}  // namespace dff
