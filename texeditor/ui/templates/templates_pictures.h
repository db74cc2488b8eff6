#pragma once
// The button pictures of the templates window ("delete", "rename", "insert",
// "ok"), drawn from the library's own SVG files at 16 x 16 pixels.

#include <QIcon>

namespace tessary {

QIcon templatespicture(const char* name);

}  // namespace tessary
