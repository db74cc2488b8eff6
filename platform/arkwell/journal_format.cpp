#include "platform/arkwell/journal_format.h"

#include <algorithm>
#include <cstring>

#include "platform/stream/memory_stream.h"

namespace arkwell::journal_format {
namespace {

constexpr char kMagic[8] = {'A', 'R', 'K', 'J', 'R', 'N', 'L', '2'};
// Magic, device, inode, old size, new size, offset, length, then the
// header's checksum.
constexpr std::size_t kFieldsEnd = 8 + 6 * 8;
// Far past any archive, so that no size sum below overflows.
constexpr std::uint64_t kMaxSize = std::uint64_t{1} << 56;

void storeU64(std::uint8_t* p, std::uint64_t v) {
  stream::storeU32(p, static_cast<std::uint32_t>(v));
  stream::storeU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

std::uint64_t checksumOf(std::span<const std::uint8_t> bytes) {
  Checksum sum;
  sum.add(bytes);
  return sum.value();
}

}  // namespace

std::uint64_t loadU64(const std::uint8_t* p) {
  return std::uint64_t{stream::loadU32(p)} | std::uint64_t{stream::loadU32(p + 4)} << 32;
}

std::uint64_t Header::kept() const { return offset < oldSize ? std::min(end(), oldSize) - offset : 0; }

std::uint64_t Header::blocks() const {
  if (length == 0) return 0;
  return (end() - 1) / kBlockSize - offset / kBlockSize + 1;
}

std::uint64_t Header::journalSize() const { return kHeaderSize + length + kept() + kSumSize; }

Block block(const Header& h, std::uint64_t index) {
  const std::uint64_t begin = (h.offset / kBlockSize + index) * kBlockSize;
  return {std::max(begin, h.offset), std::min(begin + kBlockSize, h.end())};
}

std::uint64_t keptIn(const Header& h, const Block& b) {
  return b.begin < h.oldSize ? std::min(b.end, h.oldSize) - b.begin : 0;
}

void Checksum::add(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) h_ = (h_ ^ byte) * 0x100000001b3ull;
}

std::vector<std::uint8_t> encode(const Header& h, std::span<const std::uint8_t> oldBytes,
                                 std::span<const std::uint8_t> newBytes) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(h.journalSize()));
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  const std::uint64_t fields[] = {h.device, h.inode, h.oldSize, h.newSize, h.offset, h.length};
  for (std::size_t i = 0; i < std::size(fields); ++i) storeU64(out.data() + 8 + 8 * i, fields[i]);
  storeU64(out.data() + kFieldsEnd, checksumOf({out.data(), kFieldsEnd}));
  std::size_t at = kHeaderSize;
  for (std::uint64_t i = 0; i < h.blocks(); ++i) {
    const Block b = block(h, i);
    const auto from = static_cast<std::size_t>(b.begin - h.offset);
    std::copy_n(newBytes.begin() + static_cast<std::ptrdiff_t>(from), b.size(),
                out.begin() + static_cast<std::ptrdiff_t>(at));
    at += static_cast<std::size_t>(b.size());
    const auto kept = static_cast<std::size_t>(keptIn(h, b));
    std::copy_n(oldBytes.begin() + static_cast<std::ptrdiff_t>(from), kept, out.begin() + static_cast<std::ptrdiff_t>(at));
    at += kept;
  }
  storeU64(out.data() + at, checksumOf({out.data(), at}));
  return out;
}

std::optional<Header> decodeHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      loadU64(bytes.data() + kFieldsEnd) != checksumOf(bytes.first(kFieldsEnd)))
    return std::nullopt;
  Header h;
  std::uint64_t* fields[] = {&h.device, &h.inode, &h.oldSize, &h.newSize, &h.offset, &h.length};
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = loadU64(bytes.data() + 8 + 8 * i);
  if (h.newSize > kMaxSize || h.length == 0 || h.offset > h.newSize || h.length > h.newSize - h.offset ||
      h.oldSize > h.newSize)
    return std::nullopt;
  return h;
}

bool couldBeTornStart(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kHeaderSize) return false;
  const std::size_t n = std::min(bytes.size(), sizeof kMagic);
  return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), kMagic);
}

BlockState classify(std::span<const std::uint8_t> disk, std::span<const std::uint8_t> kept,
                    std::span<const std::uint8_t> fresh) {
  // A write stopped at t leaves the new bytes before t and the old ones from
  // t on; where the old end lies before t, the file ends at t.
  const std::size_t common = std::min(disk.size(), fresh.size());
  const auto newPrefix =
      static_cast<std::size_t>(std::mismatch(disk.begin(), disk.begin() + static_cast<std::ptrdiff_t>(common),
                                             fresh.begin()).first - disk.begin());
  std::size_t tearAt;  // the smallest t that fits, or none
  if (disk.size() == kept.size()) {
    auto back = std::mismatch(disk.rbegin(), disk.rend(), kept.rbegin()).first;
    tearAt = static_cast<std::size_t>(disk.rend() - back);
  } else if (disk.size() > kept.size() && disk.size() <= fresh.size()) {
    tearAt = disk.size();
  } else {
    return BlockState::Neither;
  }
  const bool isNew = newPrefix == fresh.size() && disk.size() == fresh.size();
  const bool isOld = tearAt == 0;
  if (isOld && isNew) return BlockState::Both;
  if (isOld) return BlockState::Old;
  if (isNew) return BlockState::New;
  return tearAt <= newPrefix ? BlockState::Torn : BlockState::Neither;
}

void Fit::add(BlockState s) {
  switch (s) {
    case BlockState::Neither:
      fits_ = false;
      break;
    case BlockState::Torn:
      if (torn_ || !allNew_) fits_ = false;
      torn_ = true;
      break;
    case BlockState::New:
      if (torn_) fits_ = false;
      break;
    case BlockState::Old:
      allNew_ = false;
      break;
    case BlockState::Both:
      break;
  }
}

}  // namespace arkwell::journal_format
