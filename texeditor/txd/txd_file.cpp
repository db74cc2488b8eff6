#include "texeditor/txd/txd_file.h"

#include <sys/mman.h>

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/texture_native_header.h"

namespace txd {
namespace {

constexpr std::uint32_t kDictionaryChunk = 0x16;
constexpr std::uint32_t kStructChunk = 1;
constexpr std::uint32_t kExtensionChunk = 3;
// The size word of a dictionary without textures.
constexpr std::uint32_t kEmptySizeWord = kEmptyDictionarySize - 12;
constexpr std::size_t kCountOffset = 24;
constexpr std::size_t kDeviceOffset = 26;
constexpr std::size_t kFirstTexture = 16;
constexpr std::uint16_t kDeviceSanAndreas = 2;

std::uint16_t deviceid(std::uint32_t version) { return version == kVersionSanAndreas ? kDeviceSanAndreas : 0; }

void writeextension(stream::MemoryStream& s, std::uint32_t version) {
  s.writeU32(kExtensionChunk);
  s.writeU32(0);
  s.writeU32(version);
}

// An upper bound of the bytes the texture natives take, so that the stream
// grows once.
std::size_t estimate(std::span<const std::unique_ptr<Ttxdimagepack>> textures) {
  std::size_t n = kEmptyDictionarySize;
  for (const auto& t : textures)
    n += 12 + TTextureNativeHeader::kSize + 4 + 1024 + (t->dxt != 0 ? t->dxtdata.size() : t->bitmap.bits().size());
  return n;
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

TxdTextures readtxdtextures(stream::MemoryStream& file, const TxdFrame& frame, const TextureRead& each) {
  TxdTextures out;
  abortload = false;
  file.seek(kFirstTexture);
  bool stopped = false;
  try {
    out.textures.reserve(static_cast<std::size_t>(frame.count));
    for (int i = 0; i < frame.count; ++i) {
      auto texture = std::make_unique<Ttxdimagepack>();
      readtexturenative(*texture, file);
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
  return out;
}

std::vector<std::uint8_t> writetxd(std::span<const std::unique_ptr<Ttxdimagepack>> textures, std::uint32_t version,
                                   const TextureWritten& each) {
  if (textures.size() > static_cast<std::size_t>(kMaxTextures))
    throw texts::Error("A dictionary holds at most " + std::to_string(kMaxTextures) + " textures; " +
                       std::to_string(textures.size()) + " cannot be saved.");
  stream::MemoryStream s;
  s.data().reserve(estimate(textures));
  adviseLargePages(s.data());
  if (textures.empty()) {
    s.writeU32(kDictionaryChunk);
    s.writeU32(kEmptySizeWord);
    s.writeU32(version);
    s.writeU32(kStructChunk);
    s.writeU32(4);
    s.writeU32(version);
    s.writeU16(0);
    s.writeU16(deviceid(version));
    writeextension(s, version);
    return s.take();
  }

  s.writeZeros(kFirstTexture);
  const auto count = static_cast<std::uint16_t>(textures.size());
  for (std::size_t i = 0; i < textures.size(); ++i) {
    writetexturenative(*textures[i], s, i == 0 ? count : 0, version);
    if (each) each(static_cast<int>(i));
  }
  writeextension(s, version);
  writeextension(s, version);

  std::uint8_t* p = s.data().data();
  stream::storeU32(p + 0, kDictionaryChunk);
  stream::storeU32(p + 4, static_cast<std::uint32_t>(s.size() - 12));
  stream::storeU32(p + 8, version);
  stream::storeU32(p + 12, kStructChunk);
  stream::storeU16(p + kDeviceOffset, deviceid(version));
  return s.take();
}

void savetxdfile(const std::string& path, std::span<const std::unique_ptr<Ttxdimagepack>> textures,
                 std::uint32_t version, const TextureWritten& each) {
  const std::vector<std::uint8_t> bytes = writetxd(textures, version, each);
  // A dictionary the user write-protected is not replaced: the save fails
  // and the caller offers another name.
  stream::writeFileAtomic(path, bytes, stream::ProtectedTarget::Refuse);
}

}  // namespace txd
