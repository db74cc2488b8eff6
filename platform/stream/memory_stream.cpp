/*
 * A stream either owns its bytes in data_ or borrows a span kept alive by owner_, and a set owner_
 * marks the borrowed state. Reads go through bytes() and work on either form, while every write
 * first turns borrowed bytes into owned ones. The position may lie past the end: reads there fail,
 * and writes grow data_ with zero bytes.
 */
#include "platform/stream/memory_stream.h"

#include <bit>
#include <cstring>

#include "platform/texts/texts.h"

namespace stream {

MemoryStream MemoryStream::borrowing(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes) {
  MemoryStream s;
  s.borrowed_ = bytes;
  s.owner_ = std::move(owner);
  return s;
}

void MemoryStream::ownBorrowed() const {
  data_.assign(borrowed_.begin(), borrowed_.end());
  borrowed_ = {};
  owner_.reset();
}

void MemoryStream::read(void* dst, std::size_t n) {
  // An empty read succeeds even with the position past the end.
  if (n == 0) return;
  const std::span<const std::uint8_t> b = bytes();
  // Checked as a remaining count, not pos_ + n, so a huge n or a far seek cannot overflow; pos_
  // moves only after the copy.
  if (pos_ > b.size() || b.size() - pos_ < n) texts::raise(texts::StreamReadError);
  std::memcpy(dst, b.data() + pos_, n);
  pos_ += n;
}

std::uint8_t MemoryStream::readU8() {
  std::uint8_t v;
  read(&v, 1);
  return v;
}

std::uint16_t MemoryStream::readU16() {
  std::uint8_t b[2];
  read(b, 2);
  return loadU16(b);
}

std::uint32_t MemoryStream::readU32() {
  std::uint8_t b[4];
  read(b, 4);
  return loadU32(b);
}

// bit_cast keeps all 32 bits, so NaN payloads read back unchanged.
float MemoryStream::readF32() { return std::bit_cast<float>(readU32()); }

std::vector<std::uint8_t> MemoryStream::readBytes(std::size_t n) {
  const std::span<const std::uint8_t> b = bytes();
  if (pos_ > b.size() || b.size() - pos_ < n) texts::raise(texts::StreamReadError);
  std::vector<std::uint8_t> out(b.begin() + static_cast<std::ptrdiff_t>(pos_),
                                b.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return out;
}

void MemoryStream::write(const void* src, std::size_t n) {
  if (n == 0) return;
  // The bytes written may be borrowed ones of this very stream: their owner
  // stays until they are copied.
  std::shared_ptr<const void> keep;
  if (owner_) {
    keep = owner_;
    ownBorrowed();
  }
  // Example: at position 10 in 4 bytes, writing 2 resizes to 12, and bytes 4 to 9 become zero.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, src, n);
  pos_ += n;
}

void MemoryStream::writeU16(std::uint16_t v) {
  std::uint8_t b[2];
  storeU16(b, v);
  write(b, 2);
}

void MemoryStream::writeU32(std::uint32_t v) {
  std::uint8_t b[4];
  storeU32(b, v);
  write(b, 4);
}

void MemoryStream::writeF32(float v) { writeU32(std::bit_cast<std::uint32_t>(v)); }

void MemoryStream::writeZeros(std::size_t n) {
  if (n == 0) return;
  // No source can alias borrowed bytes here, so own() copies them without holding their owner.
  own();
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memset(data_.data() + pos_, 0, n);
  pos_ += n;
}

}  // namespace stream
