// The texture-native reader over arbitrary bytes, record after record; every
// record it takes is written again and read back, and must come back the
// same. Refusals (texts::Error) are expected; crashes, sanitizer reports and
// records that do not survive their own round trip are not.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "fuzz/texturenative/same_first_level.h"
#include "texeditor/txd/texture_native.h"

namespace {

constexpr std::uint32_t kTargets[] = {txd::kVersionGTA3, txd::kVersionGTAVC, txd::kVersionSanAndreas,
                                      txd::kVersionVCXbox, 0x1005FFFF};

void roundTrip(const txd::Ttxdimagepack& t, std::uint32_t version) {
  stream::MemoryStream out;
  txd::writetexturenative(t, out, 0, version);
  out.seek(0);
  txd::Ttxdimagepack back;
  txd::readtexturenative(back, out);  // a refusal here is a fault too
  // A record ends 12 bytes before its native chunk does, where the next
  // record would begin; on its own, with an empty extension, at its end.
  if (out.position() != out.size() - (t.stored.extension.empty() ? 0 : 12)) std::abort();
  if (back.texturename != t.texturename) std::abort();
  if (t.dxt == 0) {
    if (back.dxt != 0 || !(back.bitmap == t.bitmap)) std::abort();
    // 16-bit words come back labelled with their own layout.
    if (t.bitmap.pixelFormat() == bitmap::PixelFormat::Bit16 && txd::wordlayout(back) != txd::wordlayout(t))
      std::abort();
    if (t.bitmap.pixelFormat() == bitmap::PixelFormat::Bit8 && back.palette != t.palette) std::abort();
  } else {
    // Compressed data is stored under the kind it is, with the same first
    // level (its further levels may move into or out of the Xbox's block).
    if (back.dxt != t.dxt || !txd::samefirstlevel(t, back) || !(back.bitmap == t.bitmap)) std::abort();
    if (back.bitmap.width() != t.bitmap.width() || back.bitmap.height() != t.bitmap.height()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint32_t version = kTargets[data[0] % 5];
  stream::MemoryStream in(std::span<const std::uint8_t>(data + 1, size - 1));
  while (in.remaining() > 0) {
    txd::Ttxdimagepack t;
    try {
      txd::readtexturenative(t, in);
    } catch (const texts::Error&) {
      return 0;
    }
    // Large pictures take the same paths as small ones, only slower.
    if (t.bitmap.width() > 512 || t.bitmap.height() > 512) continue;
    try {
      roundTrip(t, version);
    } catch (const texts::Error&) {
      std::abort();
    }
  }
  return 0;
}
