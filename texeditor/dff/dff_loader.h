#pragma once
// Reader of RenderWare DFF model files (clump files). It walks the chunk tree
// into plain records and, with FlipUV on, rewrites every texture V coordinate
// as 1 - V in the data it reads.
//
// Malformed models never make the walk fail: a chunk that needs a record that
// does not exist is skipped; a model cut short is read as far as its chunks
// are whole (a container cut short, or reaching past its parent's end, is
// read up to that end, and nothing of the parent after it); struct, string
// and bin mesh data is read only as far as it lies inside its own chunk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream/memory_stream.h"
#include "texeditor/dff/dff_records.h"

namespace dff {

// Whether a geometry struct written with this library stamp carries the
// 12-byte surface block: exactly when the RenderWare version is below 3.4.
bool hasSurfaceBlock(std::uint32_t stamp);

// The number of texture-coordinate sets a geometry struct holds: none
// without the flags 0x04 and 0x80; else, from RenderWare 3.4 on, the low byte
// of its second word when not 0, otherwise 2 with the flag 0x80 and 1 without.
unsigned texCoordSets(std::uint16_t flags, std::uint16_t secondWord, std::uint32_t stamp);

class TDffLoader {
 public:
  std::vector<TDFFClump> Clumps;
  std::int32_t FrameNameIndex = 0;  // the frame that receives the next frame name
  bool FlipUV = false;              // reading rewrites the texture V coordinates
  // Geometries whose texture coordinates could not be rewritten because they
  // do not lie wholly inside their struct chunk (FlipUV on only).
  std::uint32_t FlipSkipped = 0;
  // Set by LoadFromFile when the flip changed the file and it was written.
  bool FlipWritten = false;

  // Reads the model file. With FlipUV on, the file must be writable; the
  // flipped model replaces it atomically, and only when every geometry could be
  // flipped (else it raises and leaves the file as it was) and something
  // changed (FlipWritten). Raises
  // "Cannot open file "%s". %s" when the file cannot be opened.
  void LoadFromFile(const std::string& path);
  // Clear, then walk the whole stream from position 0. With FlipUV on, the
  // flipped coordinates are written into the stream as they are read.
  void LoadFromStream(stream::MemoryStream& s);
  // Empties every clump's atomics, geometries and frames, then the clumps.
  void Clear();

  // Steps of the walk. The owner type is the chunk type on whose behalf a
  // chunk is read.
  // Reads the 12-byte header at the current position; false when fewer than
  // 12 bytes are left before `limit` or the end of the stream.
  bool ReadChunkHeader(stream::MemoryStream& s, std::size_t limit, TDFFChunkHeader& h);
  void ReadChunks(stream::MemoryStream& s, const TDFFChunkHeader& parent, std::uint32_t owner);
  void ReadStruct(stream::MemoryStream& s, const TDFFChunkHeader& chunk, std::uint32_t owner);
  void ReadString(stream::MemoryStream& s, const TDFFChunkHeader& chunk, std::uint32_t owner);
  void ReadBinMesh(stream::MemoryStream& s, const TDFFChunkHeader& chunk);

 private:
  TDFFClump* currentClump();
  TDFFGeometry* currentGeometry();
  TDFFMaterial* currentMaterial();
  bool openRecord(std::uint32_t type);
  void readChunk(stream::MemoryStream& s, const TDFFChunkHeader& h, std::uint32_t owner);
  void readGeometryStruct(stream::MemoryStream& s, const TDFFChunkHeader& chunk, TDFFGeometry& g);

  int depth_ = 0;  // nesting of ReadChunks, bounded against hostile files
};

}  // namespace dff
