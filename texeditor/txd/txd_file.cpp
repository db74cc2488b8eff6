#include "texeditor/txd/txd_file.h"

#include <sys/mman.h>

#include <algorithm>

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/native_sinks.h"
#include "texeditor/txd/texture_native_header.h"

namespace txd {
namespace {

constexpr std::uint32_t kDictionaryChunk = 0x16;
constexpr std::uint32_t kStructChunk = 1;
constexpr std::uint32_t kExtensionChunk = 3;
constexpr std::uint32_t kNativeChunk = 0x15;
constexpr std::size_t kStructSizeOffset = 16;
constexpr std::size_t kStructVersionOffset = 20;
constexpr std::size_t kStructContent = 24;
// The size word of a dictionary without textures.
constexpr std::uint32_t kEmptySizeWord = kEmptyDictionarySize - 12;
constexpr std::size_t kCountOffset = 24;
constexpr std::size_t kDeviceOffset = 26;
constexpr std::size_t kFirstTexture = 16;
constexpr std::uint16_t kDeviceSanAndreas = 2;

std::uint16_t deviceid(std::uint32_t version) { return version == kVersionSanAndreas ? kDeviceSanAndreas : 0; }

void writeextension(stream::ByteSink& s, std::uint32_t version) {
  putU32(s, kExtensionChunk);
  putU32(s, 0);
  putU32(s, version);
}

// An upper bound of the bytes the texture natives take, so that the stream
// grows once.
std::size_t estimate(std::span<const std::unique_ptr<Ttxdimagepack>> textures) {
  std::size_t n = kEmptyDictionarySize;
  for (const auto& t : textures) {
    // A texture goes out either as stored (mip levels included) or anew.
    const std::size_t data = t->dxt != 0 ? t->dxtdata.size() : t->bitmap.bits().size();
    n += 24 + TTextureNativeHeader::kSize + 4 + 1024 + std::max(t->stored.bytes.size(), data) +
         t->stored.extension.size() + t->following.size();
  }
  return n;
}

// The length of the chunk of another kind than a texture native or an
// extension that begins at `at`, when it lies inside the file; else 0.
std::size_t otherchunk(std::span<const std::uint8_t> d, std::size_t at) {
  if (at + 12 > d.size()) return 0;
  const std::uint32_t id = stream::loadU32(d.data() + at);
  const std::uint64_t end = std::uint64_t{at} + 12 + stream::loadU32(d.data() + at + 4);
  if (id == kNativeChunk || id == kExtensionChunk || end > d.size()) return 0;
  return static_cast<std::size_t>(end - at);
}

std::vector<std::uint8_t> bytesof(std::span<const std::uint8_t> d, std::size_t from, std::size_t to) {
  from = std::min(from, d.size());
  to = std::clamp(to, from, d.size());
  return {d.begin() + static_cast<std::ptrdiff_t>(from), d.begin() + static_cast<std::ptrdiff_t>(to)};
}

// What the file holds around its textures; `tailStart` is where the first
// byte behind the last native lies.
TxdEnvelope readenvelope(std::span<const std::uint8_t> d, std::size_t structSize, std::size_t tailStart,
                         const std::vector<std::unique_ptr<Ttxdimagepack>>& textures) {
  TxdEnvelope e;
  e.fromfile = true;
  e.version = stream::loadU32(d.data() + 8);
  e.structversion = stream::loadU32(d.data() + kStructVersionOffset);
  e.device = stream::loadU16(d.data() + kDeviceOffset);
  e.structextra = bytesof(d, kStructContent + 4, kStructContent + structSize);
  std::uint64_t dictEnd = std::uint64_t{12} + stream::loadU32(d.data() + 4);
  if (dictEnd < tailStart || dictEnd > d.size()) dictEnd = d.size();
  e.tail = bytesof(d, tailStart, static_cast<std::size_t>(dictEnd));
  e.after = bytesof(d, static_cast<std::size_t>(dictEnd), d.size());
  e.xboxnatives = !textures.empty() && std::all_of(textures.begin(), textures.end(), [](const auto& t) {
    return t->stored.platform == 5;
  });
  return e;
}

// A large save fills many megabytes of fresh memory, which the system maps
// in page by page as the natives are copied in; asking for 2 MB pages turns
// thousands of page faults into a few (on virtual machines each one is
// costly). Only a hint: where it is not taken, nothing changes.
void adviseLargePages(std::vector<std::uint8_t>& buffer) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + buffer.capacity()) & ~(kLargePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Refuses a record that cannot hold texture `index` (from 0) of `count`:
// the file ends, or the dictionary's extension stands, where the texture
// should begin (the count says more than the file holds), or the file ends
// inside the texture's header.
void checkrecord(std::span<const std::uint8_t> d, std::size_t record, int index, int count) {
  if (record + 12 >= d.size() ||
      (record + 16 <= d.size() && stream::loadU32(d.data() + record + 12) == kExtensionChunk))
    throw texts::Error("The dictionary says " + std::to_string(count) + " textures and holds " +
                       std::to_string(index) + ".");
  if (d.size() - record < TTextureNativeHeader::kSize)
    throw texts::Error("The file ends inside the header of texture " + std::to_string(index + 1) + ".");
}

}  // namespace

int gametarget(std::uint32_t version) {
  for (std::size_t i = 0; i < kGameTargets.size(); ++i)
    if (kGameTargets[i].version == version) return static_cast<int>(i);
  return 2;
}

std::string versiontext(std::uint32_t v) {
  return texts::format("Renderware %d.%d.%d - binary: %d library: %d",
                       {std::to_string(v & 3), std::to_string((v >> 2) & 15), std::to_string((v >> 6) & 15),
                        std::to_string((v >> 10) & 63), std::to_string(v >> 16)});
}

TxdFrame readtxdframe(std::span<const std::uint8_t> file) {
  TxdFrame frame;
  if (file.size() >= 12) frame.version = stream::loadU32(file.data() + 8);
  if (file.size() <= kEmptyDictionarySize || stream::loadU32(file.data() + 4) == kEmptySizeWord) {
    frame.empty = true;
    return frame;
  }
  frame.count = stream::loadU16(file.data() + kCountOffset);
  if (frame.count > kMaxTextures)
    throw texts::Error("The dictionary holds " + std::to_string(frame.count) + " textures; at most " +
                       std::to_string(kMaxTextures) + " can be opened.");
  return frame;
}

namespace {

// The textures of `file`, whose records point into its bytes through `owner`.
TxdTextures readtextures(stream::MemoryStream& file, const TxdFrame& frame, const TextureRead& each,
                         const std::shared_ptr<const void>& owner) {
  TxdTextures out;
  abortload = false;
  const std::span<const std::uint8_t> d = file.data();
  // The first native follows the dictionary's struct, which holds the count
  // and the device id in 4 bytes unless it says it holds more.
  std::size_t structSize = d.size() >= kStructContent ? stream::loadU32(d.data() + kStructSizeOffset) : 4;
  if (structSize < 4 || kStructContent + structSize > d.size()) structSize = 4;
  // A record begins 12 bytes before its native chunk.
  std::size_t record = kFirstTexture + structSize - 4;
  bool stopped = false;
  std::vector<std::uint8_t> leading;
  try {
    out.textures.reserve(static_cast<std::size_t>(frame.count));
    for (int i = 0; i < frame.count; ++i) {
      // Chunks of other kinds are passed over and kept with the texture
      // before them.
      while (const std::size_t n = otherchunk(d, record + 12)) {
        auto& keep = out.textures.empty() ? leading : out.textures.back()->following;
        keep.insert(keep.end(), d.begin() + static_cast<std::ptrdiff_t>(record + 12),
                    d.begin() + static_cast<std::ptrdiff_t>(record + 12 + n));
        record += n;
      }
      checkrecord(d, record, i, frame.count);
      file.seek(record);
      auto texture = std::make_unique<Ttxdimagepack>();
      readtexturenative(*texture, file, owner);
      record = file.position();
      // The header dump was answered No: the texture just read is not listed.
      if (abortload) {
        stopped = true;
        break;
      }
      out.textures.push_back(std::move(texture));
      if (each) each(i, file.position());
    }
  } catch (...) {
    out.error = std::current_exception();
  }
  out.complete = !stopped && !out.error && out.textures.size() == static_cast<std::size_t>(frame.count);
  if (out.complete && d.size() >= kStructContent + 4) {
    out.envelope = readenvelope(d, structSize, record + 12, out.textures);
    out.envelope.leading = std::move(leading);
  }
  return out;
}

}  // namespace

TxdTextures readtxdtextures(stream::MemoryStream&& file, const TxdFrame& frame, const TextureRead& each) {
  // The records point into the stream's bytes as they are read; then the
  // bytes go over to the owner the records share, their memory staying where
  // it is, and are freed with the last record that needs them.
  const auto owner = std::make_shared<std::vector<std::uint8_t>>();
  TxdTextures out = readtextures(file, frame, each, owner);
  owner->swap(file.data());
  return out;
}

TxdTextures readtxdtextures(stream::MemoryStream& file, const TxdFrame& frame, const TextureRead& each) {
  // The caller keeps its stream: the records share a copy of its bytes.
  stream::MemoryStream copy(file.data());
  TxdTextures out = readtxdtextures(std::move(copy), frame, each);
  file.seek(copy.position());
  return out;
}

void writetxd(stream::ByteSink& s, std::span<const std::unique_ptr<Ttxdimagepack>> textures, std::uint32_t version,
              const TextureWritten& each, const TxdEnvelope& envelope) {
  if (textures.size() > static_cast<std::size_t>(kMaxTextures))
    throw texts::Error("A dictionary holds at most " + std::to_string(kMaxTextures) + " textures; " +
                       std::to_string(textures.size()) + " cannot be saved.");
  const std::uint64_t start = s.size();
  if (textures.empty()) {
    putU32(s, kDictionaryChunk);
    putU32(s, kEmptySizeWord);
    putU32(s, version);
    putU32(s, kStructChunk);
    putU32(s, 4);
    putU32(s, version);
    putU16(s, 0);
    putU16(s, deviceid(version));
    writeextension(s, version);
    return;
  }

  // The frame the file had, when it goes back under the version it was read
  // under; else the one the writer makes.
  const bool asread = envelope.fromfile && envelope.version == version;
  putU32(s, kDictionaryChunk);
  putU32(s, 0);  // the size, known at the end
  putU32(s, version);
  putU32(s, kStructChunk);
  putU32(s, static_cast<std::uint32_t>(4 + (asread ? envelope.structextra.size() : 0)));
  putU32(s, asread ? envelope.structversion : version);
  putU16(s, static_cast<std::uint16_t>(textures.size()));
  putU16(s, asread ? envelope.device : deviceid(version));
  if (asread) {
    s.write(envelope.structextra);
    s.write(envelope.leading);
  }
  for (std::size_t i = 0; i < textures.size(); ++i) {
    writetexturechunk(*textures[i], s, version, envelope.xboxnatives);
    s.write(textures[i]->following);
    if (each) each(static_cast<int>(i));
  }
  if (asread) s.write(envelope.tail);
  else writeextension(s, version);
  std::uint8_t size[4];
  stream::storeU32(size, static_cast<std::uint32_t>(s.size() - start - 12));
  s.overwrite(start + 4, size);
  if (asread) s.write(envelope.after);
}

std::vector<std::uint8_t> writetxd(std::span<const std::unique_ptr<Ttxdimagepack>> textures, std::uint32_t version,
                                   const TextureWritten& each, const TxdEnvelope& envelope) {
  stream::MemoryStream s;
  s.data().reserve(estimate(textures));
  adviseLargePages(s.data());
  StreamSink sink(s);
  writetxd(sink, textures, version, each, envelope);
  return s.take();
}

void savetxdfile(const std::string& path, std::span<const std::unique_ptr<Ttxdimagepack>> textures,
                 std::uint32_t version, const TextureWritten& each, const TxdEnvelope& envelope) {
  // A dictionary the user write-protected is not replaced: the save fails
  // and the caller offers another name.
  stream::writeFileAtomic(
      path, [&](stream::ByteSink& sink) { writetxd(sink, textures, version, each, envelope); },
      stream::ProtectedTarget::Refuse);
}

}  // namespace txd
