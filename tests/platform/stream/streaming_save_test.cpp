// Saves whose bytes a producer makes as they are written: several buffers
// long, patched afterwards, given up halfway, or stopped by a full disk; by
// the atomic route (with and without unnamed files) and in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/stream/byte_sink.h"
#include "platform/stream/file_io.h"
#include "platform/stream/file_sink.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/test_helpers.h"

namespace fs = std::filesystem;

namespace {
using Call = test_support::FailingFileSystem::Call;
using test_helpers::errorOf;

constexpr std::size_t kBuffer = stream::FileSink::kBufferSize;

std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(seed + i * 13 + i / 4093);
  return v;
}

std::size_t entries(const fs::path& d) {
  return fs::exists(d) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator{}))
                       : 0;
}

enum class Route { Unnamed, Named, InPlace };
const char* nameOf(Route r) { return r == Route::Unnamed ? "unnamed" : r == Route::Named ? "named" : "in place"; }

// Makes the save take `route`: a file system without unnamed files, or a
// folder that takes no new file.
struct RouteScope {
  explicit RouteScope(Route route) {
    if (route == Route::Named) failing.emplace(Call::OpenUnnamed, EOPNOTSUPP);
    if (route == Route::InPlace) failing.emplace(Call::MakeTemporary, EACCES);
  }
  std::optional<test_support::FailingFileSystem> failing;
};

const Route kRoutes[] = {Route::Unnamed, Route::Named, Route::InPlace};

// Writes `bytes` in pieces of `piece` bytes, the last one shorter.
void writeInPieces(stream::ByteSink& sink, std::span<const std::uint8_t> bytes, std::size_t piece) {
  for (std::size_t at = 0; at < bytes.size(); at += piece) sink.write(bytes.subspan(at, std::min(piece, bytes.size() - at)));
}

TEST(StreamingSave, ALargeProducerIsSavedByteExact) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "streaming_large");
  const std::string f = (d / "a.img").string();
  const std::vector<std::uint8_t> big = pattern(3 * kBuffer + 4321, 7), old = pattern(kBuffer + 5, 3);
  // Small pieces that cross the buffer's end, pieces exactly as large as
  // it, and pieces larger than it.
  for (std::size_t piece : {std::size_t{7919}, kBuffer, 2 * kBuffer + 1}) {
    for (Route route : kRoutes) {
      stream::writeFileAtomic(f, old);
      {
        RouteScope scope(route);
        stream::writeFileAtomic(f, [&](stream::ByteSink& sink) {
          writeInPieces(sink, big, piece);
          EXPECT_EQ(sink.size(), big.size());
        });
      }
      EXPECT_EQ(stream::readFile(f), big) << nameOf(route) << ", pieces of " << piece;
      EXPECT_EQ(entries(d), 1u);
      EXPECT_EQ(entries(stream::oldCopyFolder()), 0u);
    }
  }
}

// A size field known only at the end: patches of bytes already in the file,
// of bytes still in the buffer, and of bytes across the two.
TEST(StreamingSave, OverwritePatchesBytesWhereverTheyAre) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "streaming_overwrite");
  const std::string f = (d / "a.txd").string();
  const std::vector<std::uint8_t> body = pattern(2 * kBuffer + 1000, 1);
  struct Case {
    const char* what;
    std::uint64_t offset;
    std::size_t length;
  } cases[] = {
      {"flushed", 4, 8},
      {"flushed, at the buffer's end", kBuffer - 4, 4},
      {"in the buffer", 2 * kBuffer + 10, 16},
      {"across the two", kBuffer - 3, 10},
      {"the last byte", 2 * kBuffer + 999, 1},
  };
  for (const Case& c : cases) {
    for (Route route : kRoutes) {
      stream::writeFileAtomic(f, pattern(100, 9));
      std::vector<std::uint8_t> expected = body;
      const std::vector<std::uint8_t> patch(c.length, 0xEE);
      std::copy(patch.begin(), patch.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
      {
        RouteScope scope(route);
        stream::writeFileAtomic(f, [&](stream::ByteSink& sink) {
          // Pieces of a tenth of the buffer: the first buffer is in the file
          // and the third one still gathering when the patch comes.
          writeInPieces(sink, body, kBuffer / 10);
          sink.overwrite(c.offset, patch);
          EXPECT_EQ(sink.size(), body.size());
        });
      }
      EXPECT_EQ(stream::readFile(f), expected) << c.what << ", " << nameOf(route);
      EXPECT_EQ(entries(d), 1u);
    }
  }
}

struct ProducerGaveUp {
  int code;
};

// Whatever the producer raises, after some buffers reached the file, leaves
// the old file as it was and nothing beside it, and reaches the caller as
// it was raised.
TEST(StreamingSave, AProducerThatGivesUpMidwayLeavesTheOldFile) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "streaming_gave_up");
  const std::string f = (d / "a.txd").string();
  const std::vector<std::uint8_t> old = pattern(kBuffer / 2 + 17, 4), made = pattern(3 * kBuffer, 5);
  stream::writeFileAtomic(f, old);
  for (Route route : kRoutes) {
    std::optional<int> caught;
    {
      RouteScope scope(route);
      try {
        stream::writeFileAtomic(f, [&](stream::ByteSink& sink) {
          writeInPieces(sink, made, 65536);
          throw ProducerGaveUp{42};
        });
      } catch (const ProducerGaveUp& e) {
        caught = e.code;
      }
    }
    EXPECT_EQ(caught, 42) << nameOf(route);
    EXPECT_EQ(stream::readFile(f), old) << nameOf(route);
    EXPECT_EQ(entries(d), 1u) << nameOf(route);
    EXPECT_EQ(entries(stream::oldCopyFolder()), 0u) << nameOf(route);
  }
}

// A disk whose room ends `room` bytes into any file: writes over bytes the
// file already has succeed, as they do on a full disk.
class RoomEndsAt : public stream::FileSystem {
 public:
  explicit RoomEndsAt(off_t room) : room_(room) { previous_ = stream::setFileSystem(this); }
  ~RoomEndsAt() override { stream::setFileSystem(previous_); }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at + static_cast<off_t>(size) > room_) {
      if (at >= room_) {
        errno = ENOSPC;
        return -1;
      }
      size = static_cast<std::size_t>(room_ - at);  // a short write up to the end of the room
    }
    return next().write(fd, data, size);
  }
  int openUnnamed(const char* folder, mode_t mode) override { return next().openUnnamed(folder, mode); }
  int makeTemporary(char* pathTemplate) override { return next().makeTemporary(pathTemplate); }

 private:
  stream::FileSystem& next() { return previous_ ? *previous_ : system_; }
  off_t room_;
  stream::FileSystem* previous_ = nullptr;
  stream::FileSystem system_;
};

TEST(StreamingSave, AFullDiskMidwayIsReportedAndTheOldFileKept) {
  const fs::path d = test_helpers::freshDir(TEST_BINARY_DIR, "streaming_full");
  const std::string f = (d / "a.img").string();
  const std::vector<std::uint8_t> old = pattern(kBuffer + 99, 6), made = pattern(4 * kBuffer, 8);
  stream::writeFileAtomic(f, old);
  for (Route route : kRoutes) {
    std::string error;
    {
      RouteScope scope(route);
      RoomEndsAt full(static_cast<off_t>(2 * kBuffer + 12345));
      error = errorOf([&] { stream::writeFileAtomic(f, [&](stream::ByteSink& sink) { writeInPieces(sink, made, 4096); }); });
    }
    EXPECT_EQ(error, "Cannot write file \"" + f + "\". No space left on device") << nameOf(route);
    EXPECT_EQ(stream::readFile(f), old) << nameOf(route);
    EXPECT_EQ(entries(d), 1u) << nameOf(route);
    EXPECT_EQ(entries(stream::oldCopyFolder()), 0u) << nameOf(route);
  }
}

}  // namespace
