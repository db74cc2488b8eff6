#pragma once
// A seekable stream over bytes in memory with explicit little-endian reads and
// writes. Reads take exact byte counts: a read that the data cannot satisfy
// raises "Stream read error" and leaves the position where it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace stream {

class MemoryStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  explicit MemoryStream(std::span<const std::uint8_t> data) : data_(data.begin(), data.end()) {}
  // A stream over bytes that `owner` keeps alive and unchanged, such as part
  // of a file many records share: they are read where they are, and copied
  // into the stream's own vector only once it is written to or its vector
  // is asked for.
  static MemoryStream borrowing(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes);

  std::size_t size() const { return bytes().size(); }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return pos_ < size() ? size() - pos_ : 0; }
  // The stream's bytes, borrowed ones without a copy.
  std::span<const std::uint8_t> bytes() const { return owner_ ? borrowed_ : std::span<const std::uint8_t>(data_); }
  // Any position may be set; reading past the end fails, writing past the end
  // fills the gap with zero bytes.
  void seek(std::size_t pos) { pos_ = pos; }
  void skip(std::size_t n) { pos_ += n; }

  void read(void* dst, std::size_t n);
  std::uint8_t readU8();
  std::uint16_t readU16();
  std::uint32_t readU32();
  std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }
  float readF32();
  std::vector<std::uint8_t> readBytes(std::size_t n);

  void write(const void* src, std::size_t n);
  void write(std::span<const std::uint8_t> bytes) { write(bytes.data(), bytes.size()); }
  void writeU8(std::uint8_t v) { write(&v, 1); }
  void writeU16(std::uint16_t v);
  void writeU32(std::uint32_t v);
  void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
  void writeF32(float v);
  void writeZeros(std::size_t n);

  const std::vector<std::uint8_t>& data() const {
    own();
    return data_;
  }
  std::vector<std::uint8_t>& data() {
    own();
    return data_;
  }
  std::vector<std::uint8_t> take() {
    own();
    pos_ = 0;
    return std::move(data_);
  }

 private:
  // Copies borrowed bytes into data_ and lets go of their owner; the vector
  // stands for the same bytes, so even a const stream may do it.
  void own() const {
    if (owner_) ownBorrowed();
  }
  void ownBorrowed() const;

  mutable std::vector<std::uint8_t> data_;
  mutable std::shared_ptr<const void> owner_;  // set while the bytes are borrowed
  mutable std::span<const std::uint8_t> borrowed_;
  std::size_t pos_ = 0;
};

// Little-endian access to a byte buffer, with no bounds check of its own:
// callers check the range first.
inline std::uint16_t loadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t loadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void storeU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace stream
