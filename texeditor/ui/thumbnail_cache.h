#pragma once
// The texture list's thumbnails, rendered once and kept until the texture
// changes. Every command that changes the dictionary marks the file changed,
// which empties the cache; the key also holds what a change of the record in
// place would alter (size, format, compression, alpha flag), so a stale
// picture is never shown.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <unordered_map>

#include "texeditor/txd/txd_image_pack.h"

namespace tessary {

// The texture rendered in `mode` (renderview) and stretched to `size`.
QImage renderthumbnail(const txd::Ttxdimagepack& texture, int mode, QSize size);

// The texture rendered in `mode` at its own size, for the texture view.
QImage renderpicture(const txd::Ttxdimagepack& texture, int mode);

class TThumbnailCache {
 public:
  const QImage& get(const txd::Ttxdimagepack& texture, int mode, QSize size);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    const txd::Ttxdimagepack* texture;
    int width, height, mode, thumbw, thumbh;
    std::uint8_t format, dxt, hasalpha;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const;
  };
  // More thumbnails than a few screens hold are not worth keeping.
  static constexpr std::size_t kLimit = 1024;
  std::unordered_map<Key, QImage, Hash> entries_;
};

}  // namespace tessary
