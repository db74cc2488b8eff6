// The library's pointer calls, with guard bytes around buffers of exactly the
// size the calls are promised, so that any write outside them shows (and
// AddressSanitizer sees any read).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dxt/dxt.h"
#include "tests/platform/dxt/pictures.h"

namespace {

constexpr std::size_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xA5;

// A heap buffer of `size` usable bytes between two guard zones.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(std::size_t size) : bytes_(size + 2 * kGuard, kGuardByte), size_(size) {}
  std::uint8_t* data() { return bytes_.data() + kGuard; }
  bool guardsIntact() const {
    for (std::size_t i = 0; i < kGuard; ++i)
      if (bytes_[i] != kGuardByte || bytes_[kGuard + size_ + i] != kGuardByte) return false;
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t size_;
};

struct Call {
  std::uint16_t width, height;
  std::uint8_t depth = 16, compression, alpha = 1;
  std::uint32_t size;
  void* buffer;
  void compress() { dxt::compress(&width, &height, &depth, &compression, &alpha, &size, &buffer); }
  void decompress() { dxt::decompress(&width, &height, &depth, &compression, &alpha, &size, &buffer); }
};

// A picture of few colours, so that the 4096 x 4096 case stays quick.
std::vector<std::uint8_t> flatPicture(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < p.size(); i += 4) {
    const std::size_t pixel = i / 4;
    const bool band = (pixel / static_cast<std::size_t>(w)) % 64 < 32;
    p[i] = band ? 200 : 20;
    p[i + 1] = 90;
    p[i + 2] = band ? 10 : 250;
    p[i + 3] = band ? 255 : 0;
  }
  return p;
}

TEST(DxtCalls, NothingOutsideTheBuffersIsTouchedForAnyPictureSize) {
  struct Size { std::uint16_t w, h; };
  for (Size s : {Size{1, 1}, Size{2, 2}, Size{3, 5}, Size{4096, 4096}}) {
    for (std::uint8_t kind : {1, 3}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " DXT" + std::to_string(kind));
      const auto picture = flatPicture(s.w, s.h);
      const std::size_t pixelBytes = picture.size();
      const std::size_t blocks = dxt::storageSize(s.w, s.h, kind);

      // compress: the buffer holds exactly the picture.
      GuardedBuffer pixels(pixelBytes);
      std::memcpy(pixels.data(), picture.data(), pixelBytes);
      Call c{s.w, s.h, 16, kind, 1, static_cast<std::uint32_t>(pixelBytes), pixels.data()};
      c.compress();
      EXPECT_TRUE(pixels.guardsIntact());
      EXPECT_EQ(c.size, blocks);
      if (blocks > pixelBytes) {
        // Too small for one block: nothing written, the length it needs told.
        EXPECT_EQ(std::memcmp(pixels.data(), picture.data(), pixelBytes), 0);
      }

      // decompress: the buffer has room for max(picture, data) bytes and
      // holds the data at its start.
      const auto data = dxt::compressPicture(picture.data(), s.w, s.h, kind, true);
      GuardedBuffer work(std::max(pixelBytes, data.size()));
      std::memcpy(work.data(), data.data(), data.size());
      Call d{s.w, s.h, 16, kind, 1, static_cast<std::uint32_t>(data.size()), work.data()};
      d.decompress();
      EXPECT_TRUE(work.guardsIntact());
      EXPECT_EQ(std::memcmp(work.data(), dxt::decompressPicture(data.data(), data.size(), s.w, s.h, kind, true).data(),
                            pixelBytes), 0);
    }
  }
}

TEST(DxtCalls, CompressReplacesThePictureWithItsBlocks) {
  const auto picture = dxttest::smoothPicture(64, 32);
  std::vector<std::uint8_t> buffer = picture;
  Call c{64, 32, 32, 3, 0, static_cast<std::uint32_t>(buffer.size()), buffer.data()};
  c.compress();
  ASSERT_EQ(c.size, 64u / 4 * 32 / 4 * 16);
  buffer.resize(c.size);
  EXPECT_EQ(buffer, dxt::compressPicture(picture.data(), 64, 32, 3, false));
}

TEST(DxtCalls, DecompressReadsNoMoreThanTheStatedSize) {
  // A 1 x 1 DXT1 texture stores one 8-byte block in a buffer of 8 bytes.
  GuardedBuffer work(8);
  const std::uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};  // pure red
  std::memcpy(work.data(), block, 8);
  Call d{1, 1, 16, 1, 0, 8, work.data()};
  d.decompress();
  EXPECT_TRUE(work.guardsIntact());
  EXPECT_EQ(std::vector<std::uint8_t>(work.data(), work.data() + 4), (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST(DxtCalls, AboutNamesTheLibraryAndLibsquish) {
  const char* text = "error";
  dxt::about(&text, 1);
  const std::string t = text;
  EXPECT_NE(t.find("libdxt"), std::string::npos) << t;
  EXPECT_NE(t.find("libsquish 1."), std::string::npos) << t;
}

TEST(DxtCalls, AboutModeZeroWithoutAnInstalledWindowShowsNothing) {
  // The library links no window system: this returns at once.
  const char* text = "unset";
  dxt::about(&text, 0);
  EXPECT_STREQ(text, "unset");
}

}  // namespace
