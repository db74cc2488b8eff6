/*
 * Renders a texture through renderview into a QImage and keeps stretched thumbnails keyed by the
 * texture's address plus the fields that change its look. get looks the key up, renders on a miss,
 * and stores the result, so a second call with the same key returns the cached image.
 */
#include "texeditor/ui/thumbnail_cache.h"

#include <functional>

#include "platform/bitmap/bitmap_qt.h"
#include "texeditor/imaging/render_view.h"

namespace tessary {

QImage renderpicture(const txd::Ttxdimagepack& texture, int mode) {
  bitmap::Bitmap target;
  imaging::renderview(texture, target, mode);
  return bitmap::toQImage(target);
}

QImage renderthumbnail(const txd::Ttxdimagepack& texture, int mode, QSize size) {
  QImage picture = renderpicture(texture, mode);
  if (picture.isNull() || size.isEmpty()) return {};
  return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::size_t TThumbnailCache::Hash::operator()(const Key& k) const {
  // Starts from the record's address and folds in every other key field as h*31+v, so equal keys
  // always hash equal; size_t arithmetic simply wraps on overflow.
  std::size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.width, k.height, k.mode, k.thumbw, k.thumbh, int(k.format), int(k.dxt), int(k.hasalpha)})
    h = h * 31 + static_cast<std::size_t>(v);
  return h;
}

const QImage& TThumbnailCache::get(const txd::Ttxdimagepack& t, int mode, QSize size) {
  const Key key{&t,
                t.bitmap.width(),
                t.bitmap.height(),
                mode,
                size.width(),
                size.height(),
                static_cast<std::uint8_t>(t.bitmap.pixelFormat()),
                t.dxt,
                t.hasalpha};
  auto it = entries_.find(key);
  if (it != entries_.end()) return it->second;
  // At kLimit the whole map is emptied rather than one entry, so every later miss renders again.
  if (entries_.size() >= kLimit) entries_.clear();
  return entries_.emplace(key, renderthumbnail(t, mode, size)).first->second;
}

}  // namespace tessary
