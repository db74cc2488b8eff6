#pragma once
// The texture a dropped picture belongs to, and the texture made for a
// picture that belongs to none.

#include <memory>
#include <string>
#include <vector>

#include "texeditor/txd/txd_image_pack.h"

namespace txd {

// The index of the first texture, in list order, whose name equals the
// name the path's file name gives without folder and extension
// (namefromfilename), both sides compared with their ASCII letters
// lower-cased; -1 when there is none.
int findtexturebyname(const std::vector<std::unique_ptr<Ttxdimagepack>>& images, const std::string& path);

// A new texture for a dropped file of that name: alpha flag 1, the alpha
// name that goes with the name, no mip levels, uncompressed, a 32-bit bitmap
// of 32 x 32 pixels.
std::unique_ptr<Ttxdimagepack> makedroppedtexture(const std::string& name);

}  // namespace txd
