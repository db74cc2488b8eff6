// A dictionary save hands each native on as it is made: the file it leaves
// is the one writetxd gives as bytes, what another writer stored comes back
// byte for byte, no piece is larger than one native, and a save
// that fails midway leaves the old file as it was and nothing beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/stream/file_io.h"
#include "platform/stream/file_system.h"
#include "tests/support/test_helpers.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/txd/real_dictionary_files.h"
#include "texeditor/txd/txd_file.h"

namespace {

using namespace txdtest;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kVC = txd::kVersionGTAVC, kSA = txd::kVersionSanAndreas;
constexpr std::size_t kSkyLevel = 512 * 512 * 4;

// San Andreas natives as the game stores them, two of them large (a save
// writes to its file long before it is done): 32-bit and 16-bit pictures
// with mip levels, DXT3 with an alpha name, DXT1.
std::vector<std::uint8_t> sanAndreasFile() {
  return dictionaryFile(kSA, 2,
                        {sa8888("sky", 512, 4), sa565("sand", 64, 3), saDxt3WithAlphaName(), sa8888("sea", 512, 2),
                         sa8888("cloud", 32, 2), saDxt1()});
}

// Keeps what it is given, and how large the largest piece was.
class RecordingSink final : public stream::ByteSink {
 public:
  void write(std::span<const std::uint8_t> b) override {
    bytes.insert(bytes.end(), b.begin(), b.end());
    largest = std::max(largest, b.size());
  }
  void overwrite(std::uint64_t offset, std::span<const std::uint8_t> b) override {
    ASSERT_LE(offset + b.size(), bytes.size());
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  std::uint64_t size() const override { return bytes.size(); }

  Bytes bytes;
  std::size_t largest = 0;
};

// A disk with room for `room` more bytes: a write beyond it writes what fits
// and the next one fails with ENOSPC, as a real disk does.
class FillingDisk final : public stream::FileSystem {
 public:
  explicit FillingDisk(std::uint64_t room) : room_(room) { previous_ = stream::setFileSystem(this); }
  ~FillingDisk() override { stream::setFileSystem(previous_); }
  FillingDisk(const FillingDisk&) = delete;
  FillingDisk& operator=(const FillingDisk&) = delete;

  ssize_t write(int fd, const void* data, std::size_t size) override {
    if (room_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, room_));
    const ssize_t written = stream::FileSystem::write(fd, data, n);
    if (written > 0) room_ -= static_cast<std::uint64_t>(written);
    return written;
  }

 private:
  std::uint64_t room_;
  stream::FileSystem* previous_ = nullptr;
};

TEST(StreamedSave, HandsEachNativeOnAsItIsMade) {
  const Bytes file = sanAndreasFile();
  const txd::TxdTextures read = readWhole(file);
  for (const std::uint32_t target : {kSA, kVC}) {
    SCOPED_TRACE(target);
    RecordingSink sink;
    std::vector<std::uint64_t> handed;
    txd::writetxd(
        sink, read.textures, target, [&](int) { handed.push_back(sink.size()); }, read.envelope);
    EXPECT_EQ(sink.bytes, txd::writetxd(read.textures, target, {}, read.envelope));
    if (target == kSA) {
      EXPECT_EQ(sink.bytes, file) << "unchanged natives go back as they were read";
    }
    ASSERT_EQ(handed.size(), read.textures.size());
    EXPECT_GE(handed[0], kSkyLevel) << "the first picture is in the sink before the second is made";
    EXPECT_LE(sink.largest, nativeChunks(file)[0].size()) << "no piece holds more than one native";
  }
}

TEST(StreamedSave, ASaveThatFailsMidwayLeavesTheOldFile) {
  const Bytes file = sanAndreasFile();
  const auto dir = test_helpers::freshDir(TEST_BINARY_DIR, "streamed_save");
  const std::string path = (dir / "city.txd").string();
  const std::string diskFull = "Cannot write file \"" + path + "\". No space left on device";
  struct Case {
    const char* what;
    std::uint64_t room;  // bytes the disk takes
    bool unwritable;     // a texture that cannot be written follows the first two
    bool midway;         // the save fails before its last texture is made
    std::string error;   // the message begins so
  };
  const Case cases[] = {
      {"the disk fills inside the first native", 200, false, true, diskFull},
      {"the disk fills behind the first picture", kSkyLevel + 2000, false, true, diskFull},
      {"the disk fills in the trailer", file.size() - 8, false, false, diskFull},
      {"a texture cannot be written", ~0ull, true, true, "The texture \"deep\" cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stream::writeFileAtomic(path, file);
    txd::TxdTextures read = txd::readtxdtextures(stream::MemoryStream(stream::readFile(path)), txd::readtxdframe(file));
    ASSERT_TRUE(read.complete);
    if (c.unwritable) {
      auto deep = std::make_unique<txd::Ttxdimagepack>();
      deep->texturename = "deep";
      deep->bitmap = bitmap::Bitmap(4, 4, bitmap::PixelFormat::Bit24);
      read.textures.insert(read.textures.begin() + 2, std::move(deep));
    }
    // Both for the game the natives were stored for and for another.
    for (const std::uint32_t target : {kSA, kVC}) {
      {
        FillingDisk disk(c.room);
        std::size_t made = 0;
        const std::string error = test_helpers::errorOf(
            [&] { txd::savetxdfile(path, read.textures, target, [&](int) { ++made; }, read.envelope); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(made < read.textures.size(), c.midway) << made;
      }
      EXPECT_EQ(stream::readFile(path), file);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "nothing else stays beside it";
    }
    if (c.unwritable) read.textures.erase(read.textures.begin() + 2);
    txd::savetxdfile(path, read.textures, kVC, {}, read.envelope);
    EXPECT_EQ(stream::readFile(path), txd::writetxd(read.textures, kVC, {}, read.envelope));
  }
}

}  // namespace
