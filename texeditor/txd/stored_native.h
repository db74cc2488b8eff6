#pragma once
// What a file stored for one texture, kept with its record. A texture that no
// command changed is written back for its own game byte for byte, and one
// whose picture did not change keeps every byte but the fields a command
// edited (name, alpha name, alpha flag). One whose picture changed, or that
// goes to another game, still keeps what the file gave it that the editor
// does not show: its filter/addressing word, the mip levels of pixels that
// did not change, and its extension.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap/bitmap.h"

namespace txd {

enum class Layout16 : std::uint8_t;

// Bytes held by a shared owner, such as a dictionary file's buffer that all
// its records point into: a read-only view that keeps the owner alive, so a
// record that outlives its file, or travels to another dictionary, still
// holds what the file stored without a copy of its own.
class SharedBytes {
 public:
  SharedBytes() = default;
  // `owner` keeps the `size` bytes at `data` alive and unchanged.
  SharedBytes(std::shared_ptr<const void> owner, const std::uint8_t* data, std::size_t size)
      : owner_(std::move(owner)), data_(data), size_(size) {}
  // The bytes copied into an owner of their own.
  static SharedBytes copyof(std::span<const std::uint8_t> bytes) {
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    const std::uint8_t* data = copy->data();
    return {std::move(copy), data, bytes.size()};
  }

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint8_t* begin() const { return data_; }
  const std::uint8_t* end() const { return data_ + size_; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }
  operator std::span<const std::uint8_t>() const { return {data_, size_}; }

 private:
  std::shared_ptr<const void> owner_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

struct StoredSpan {
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct StoredNative {
  // The texture-native chunk from its 12-byte header to the end of its
  // struct (first level, palette and further mip levels included); empty for
  // textures made in the program. A dictionary's records share its file's
  // bytes; a record read on its own holds a copy of its native.
  SharedBytes bytes;
  // The extension chunk behind the struct, inside the native: its header as
  // stored and its content (a console dictionary holds a 16-byte one).
  std::array<std::uint8_t, 12> extensionheader{};
  std::vector<std::uint8_t> extension;
  // The chunk sizes hold together, so bytes, extension header and extension
  // are the whole native chunk as the file had it.
  bool whole = false;
  // The struct holds bytes behind the data and levels read: a record on its
  // own, which ends where the reader stops, cannot carry them.
  bool paddedstruct = false;
  // A command rewrote the texture, even if the record reads as the file gave
  // it (a copy of a texture whose picture changed): it is written anew.
  bool rewritten = false;
  // The record's alpha name goes into the alpha-name field, also where the
  // reader derived the same name from the texture name (Rename alphas).
  bool alphanamewritten = false;

  std::uint32_t version = 0;   // the version word the native was stored under
  std::uint32_t platform = 0;  // 8 Direct3D 8, 9 San Andreas, 5 Xbox
  std::uint32_t filter = 0;    // the filter/addressing word
  std::uint32_t rasterformat = 0;
  std::uint8_t mipmaps = 0;    // the level count byte as stored
  // The first level's data in `bytes`, and each further level's data after
  // its size word (for Xbox textures the levels are inside the first).
  StoredSpan data;
  std::vector<StoredSpan> levels;

  // What the reader made of the native: while the record still holds all of
  // it, the texture is unchanged.
  std::string texturename;
  std::string alphaname;
  std::uint8_t hasalpha = 0;
  std::uint8_t dxt = 0;
  Layout16 layout16{};
  bitmap::PixelFormat format = bitmap::PixelFormat::Bit32;
  int width = 0;
  int height = 0;
  std::size_t rowbytes = 0;  // bytes of one stored row of an uncompressed texture
  std::array<std::uint8_t, 1024> palette{};

  bool fromfile() const { return !bytes.empty(); }
  const std::uint8_t* at(StoredSpan span) const { return bytes.data() + span.offset; }
  // The alpha-name field as the file stored it, up to its first NUL.
  std::string storedalphafield() const;
};

// Chunks of a dictionary that are no texture native, kept as they were.
using StoredChunks = std::vector<std::uint8_t>;

}  // namespace txd
