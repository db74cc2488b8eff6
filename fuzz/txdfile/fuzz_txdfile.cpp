// The dictionary open over arbitrary bytes, as the window, the batch
// converter and the command line run it: the frame, then the textures.
// Whatever was read must save, and the saved file must open again whole with
// the same textures; saved again as it was read, it gives the same bytes. Refusals and errors in the middle are expected;
// crashes, sanitizer reports, a save that fails and a saved file that does
// not read back are not.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "fuzz/texturenative/same_first_level.h"
#include "texeditor/txd/txd_file.h"

namespace {

// Large pictures take the same paths as small ones, only slower.
constexpr std::size_t kMaxRoundTripPixels = 1 << 20;

void saveAndReopen(const txd::TxdTextures& read, std::uint32_t version) {
  std::size_t pixels = 0;
  for (const auto& t : read.textures) pixels += std::size_t(t->bitmap.width()) * t->bitmap.height();
  if (pixels > kMaxRoundTripPixels) return;

  std::vector<std::uint8_t> saved;
  try {
    saved = txd::writetxd(read.textures, version, {}, read.envelope);
  } catch (const texts::Error&) {
    std::abort();  // everything the reader takes can be written
  }
  const txd::TxdFrame frame = txd::readtxdframe(saved);
  if (frame.version != version || frame.empty != read.textures.empty()) std::abort();
  stream::MemoryStream s(std::move(saved));
  const txd::TxdTextures again = txd::readtxdtextures(s, frame);
  if (!again.complete || again.textures.size() != read.textures.size()) std::abort();
  for (std::size_t i = 0; i < again.textures.size(); ++i) {
    const txd::Ttxdimagepack& a = *read.textures[i];
    const txd::Ttxdimagepack& b = *again.textures[i];
    if (a.texturename != b.texturename || (a.dxt == 0) != (b.dxt == 0)) std::abort();
    if (a.bitmap.width() != b.bitmap.width() || a.bitmap.height() != b.bitmap.height()) std::abort();
    if (a.dxt == 0 && !(a.bitmap == b.bitmap)) std::abort();
    if (a.bitmap.pixelFormat() == bitmap::PixelFormat::Bit8 && a.palette != b.palette) std::abort();
    // Compressed data comes back with the same first level; the further
    // levels move between the Xbox's one block and the levels behind it.
    if (a.dxt != 0 && (!(a.bitmap == b.bitmap) || !txd::samefirstlevel(a, b))) std::abort();
    if (!txd::unchangedsinceread(b)) std::abort();
  }
  // Nothing changed since the second open: its save is the file it opened.
  if (txd::writetxd(again.textures, version, {}, again.envelope) != s.data()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  txd::TxdFrame frame;
  try {
    frame = txd::readtxdframe(file);
  } catch (const texts::Error&) {
    return 0;
  }
  stream::MemoryStream s(file);
  const txd::TxdTextures read = txd::readtxdtextures(s, frame);
  if (read.error) {
    if (read.complete) std::abort();
    try {
      std::rethrow_exception(read.error);
    } catch (const texts::Error&) {
      // a texture that cannot be read; any other exception is a fault
    }
  }
  if (read.textures.size() > static_cast<std::size_t>(frame.count)) std::abort();
  saveAndReopen(read, frame.version.value_or(txd::kVersionSanAndreas));
  return 0;
}
