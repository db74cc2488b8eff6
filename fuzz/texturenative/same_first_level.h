#pragma once
// Whether two records of one compressed texture hold the same first level:
// the one's data begins with the other's, as when the further mip levels
// move into the Xbox's single block or out of it.

#include <algorithm>

#include "texeditor/txd/txd_image_pack.h"

namespace txd {

inline bool samefirstlevel(const Ttxdimagepack& a, const Ttxdimagepack& b) {
  const auto& x = a.dxtdata.data();
  const auto& y = b.dxtdata.data();
  return x.size() <= y.size() ? std::equal(x.begin(), x.end(), y.begin()) : std::equal(y.begin(), y.end(), x.begin());
}

}  // namespace txd
