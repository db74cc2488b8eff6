#pragma once
// The texture dictionary file (.txd): a RenderWare texture dictionary chunk
// of a 16-byte header, the texture natives in list order (texture_native.h)
// and a 24-byte trailer. All numbers are little-endian:
//
//    0 0x16 (dictionary chunk)   4 file size - 12   8 version word
//   12 1 (struct chunk)         16 4 (struct size)  20 version word
//   24 count (16 bits)          26 device id (16 bits): 2 for San Andreas
//   28 the rest of the first texture native, then the others
//   size - 24: 3, 0, version (the last texture's empty extension)
//   size - 12: 3, 0, version (the dictionary's empty extension)
//
// A dictionary without textures is the 40-byte file of the header, the
// struct with count 0 and the dictionary's extension. The file is read
// whole and written native by native. Natives are found by their chunk sizes (an extension may
// hold data, and chunks of other kinds are passed over by their size); a
// file whose sizes do not hold together is read one native after another.
// What the file held around its textures is kept (TxdEnvelope), so that a
// save for the version it was read under gives back what it read. The
// window, the batch converter and the command line all read and write
// dictionaries through these functions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/stream/byte_sink.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_image_pack.h"

namespace txd {

// The most textures a dictionary holds in the editor.
inline constexpr int kMaxTextures = 2048;
inline constexpr std::size_t kEmptyDictionarySize = 40;
// The largest dictionary file there can be: its header counts the bytes
// after the first 12 in a 32-bit word.
inline constexpr std::uint64_t kMaxDictionaryFileSize = 12 + 0xFFFFFFFFull;

// The game targets in the order of the game choice, with their version words.
struct GameTarget {
  const char* name;
  std::uint32_t version;
};
inline constexpr std::array<GameTarget, 4> kGameTargets = {{{"GTA3", kVersionGTA3},
                                                             {"GTAVC", kVersionGTAVC},
                                                             {"SAN ANDREAS", kVersionSanAndreas},
                                                             {"VC XBOX", kVersionVCXbox}}};

// The index in kGameTargets of the target with this version word; a word that
// none has gives the index of "SAN ANDREAS".
int gametarget(std::uint32_t version);

// The version word taken apart: "Renderware %d.%d.%d - binary: %d library: %d"
// with bits 0-1, 2-5, 6-9, 10-15 and 16-31 ("Renderware 3.15.15 - binary: 63
// library: 6147" for San Andreas).
std::string versiontext(std::uint32_t version);

// What the first bytes of a dictionary file say.
struct TxdFrame {
  // The word at offset 8; none in a file too short to hold one, whose reader
  // keeps the version it had.
  std::optional<std::uint32_t> version;
  // 40 bytes or less, or a size word of 28: the dictionary has no textures
  // ("no images inside.").
  bool empty = false;
  // The count at offset 24 (0 when empty).
  int count = 0;
};

// Reads the frame of a dictionary file. A count above kMaxTextures is refused
// with a texts::Error before anything is read, so an open can leave the
// dictionary it has as it was.
TxdFrame readtxdframe(std::span<const std::uint8_t> file);

// What a dictionary file held around its textures, kept so that a save for
// the version word it was read under writes it back as it was.
struct TxdEnvelope {
  bool fromfile = false;
  std::uint32_t version = 0;        // the word at offset 8
  std::uint32_t structversion = 0;  // the version word of the dictionary's struct
  std::uint16_t device = 0;         // the device id at offset 26
  std::vector<std::uint8_t> structextra;  // struct content behind count and device
  std::vector<std::uint8_t> leading;      // chunks of other kinds before the first native
  // From behind the last native to the end of the dictionary chunk: the
  // dictionary's extension.
  std::vector<std::uint8_t> tail;
  std::vector<std::uint8_t> after;  // bytes behind the dictionary chunk
  // Every native read was an Xbox native: under a version word that names
  // no game target, the dictionary is written with Xbox natives again.
  bool xboxnatives = false;
};

// The textures read from a dictionary file.
struct TxdTextures {
  std::vector<std::unique_ptr<Ttxdimagepack>> textures;  // in list order
  // What stopped the reading before the frame's count, if an error did: a
  // texture that cannot be read. The textures before it stay.
  std::exception_ptr error;
  // Every texture the frame counts was read. False after an error and after
  // the header dump was answered other than Yes (abortload): saving such a
  // dictionary over its file would lose the textures not read.
  bool complete = false;
  TxdEnvelope envelope;
};

// Called after texture `index` has been read and kept, with the stream
// position behind it; the progress window moves on here.
using TextureRead = std::function<void(int index, std::size_t position)>;

// Reads frame.count texture natives from offset 16 of `file` (texture_native.h).
// abortload is cleared first; a texture after which the header dump has set
// it is dropped and the reading stops. Errors of the reader (and of `each`)
// end the reading and are returned in `error`, never thrown; so do a count
// above what the file holds ("The dictionary says 12 textures and holds
// 11.": the file ends, or the dictionary's extension stands, where a texture
// should begin) and a file that ends inside a texture's header ("The file
// ends inside the header of texture 3.", counted from 1).
// The records keep what the file stored by pointing into one shared copy of
// its bytes, freed with the last record that needs it. Given the stream to
// keep (an rvalue), the records take over its bytes without copying them and
// leave it empty; given a stream the caller goes on using, they share a copy.
TxdTextures readtxdtextures(stream::MemoryStream&& file, const TxdFrame& frame, const TextureRead& each = {});
TxdTextures readtxdtextures(stream::MemoryStream& file, const TxdFrame& frame, const TextureRead& each = {});

// Called after texture `index` has been written.
using TextureWritten = std::function<void(int index)>;

// Writes the dictionary of `textures` for the target `version` into `sink`
// as it makes it, one texture native after another: the header, the natives
// (the first with the count) and the trailer, or the 40-byte empty
// dictionary when there are none; the size at offset 4 goes in at the end.
// When `envelope` was read under `version`, its struct, device id, extension
// and trailing bytes are written as they were read. More than kMaxTextures
// textures raise texts::Error before anything is written; a texture the
// writer refuses raises it with the textures before it handed on.
void writetxd(stream::ByteSink& sink, std::span<const std::unique_ptr<Ttxdimagepack>> textures, std::uint32_t version,
              const TextureWritten& each = {}, const TxdEnvelope& envelope = {});

// The same dictionary as bytes.
std::vector<std::uint8_t> writetxd(std::span<const std::unique_ptr<Ttxdimagepack>> textures, std::uint32_t version,
                                   const TextureWritten& each = {}, const TxdEnvelope& envelope = {});

// Replaces the file at `path` with the dictionary in one atomic save, the
// natives going into the new file as they are made (no copy of the whole
// dictionary is held), so a failure at any point, a texture the writer
// refuses included, leaves the file as it was. A file without write
// permission is refused ("Cannot create file") and stays as it was. Errors
// are raised as texts::Error.
void savetxdfile(const std::string& path, std::span<const std::unique_ptr<Ttxdimagepack>> textures,
                 std::uint32_t version, const TextureWritten& each = {}, const TxdEnvelope& envelope = {});

}  // namespace txd
