#pragma once
// The pictures of the image dialogs, drawn from the library's own SVG files
// at 32 x 32 pixels: the two compression icons of the properties window, the
// three placeholder pictures of new images (their bit depth written on them)
// and the face of the new image chooser's EXIT button.

#include <QImage>

namespace tessary {

// ImageList1 of the properties window: 0 uncompressed, 1 compressed.
QImage compressionicon(int index);

// The placeholder picture of a new image: index 0 for 8 bits, 1 for 16 bits,
// 2 for 32 bits. Opaque (drawn onto white).
QImage newimages(int index);

QImage exitpicture();

}  // namespace tessary
