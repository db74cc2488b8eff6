#pragma once
// The ids of tessary's own texts in its string table (resources/strings.res),
// each with its English text. Code uses them by name only.

namespace tessary {

enum TextId : int {
  TextTitle = 1000,            // "Tessary"
  TextCaptionPrefix = 1001,    // "Tessary: "
  TextFileChanged = 1002,      // "File has changed, save?"
  TextNoImages = 1003,         // "no images inside."
  TextLoadingImages = 1004,    // "Loading images..."
  TextSavingImages = 1005,     // "Saving images..."
  TextImgReopened = 1006,      // "You cannot save changes after you open another img file!"
  TextNameLine = 1007,         // "Name: \"%s\""
  TextAlphaLine = 1008,        // "Alpha: \"%s\""
  TextNoAlpha = 1009,          // "No alpha channel."
  TextSizeLine = 1010,         // "Size: %d*%d, %s%s"
  TextCompressedDxt = 1011,    // "Compressed DXT"
  TextIncompleteSave = 1012,   // "Not every texture of this file could be read. Save the dictionary under a new name, so that the file keeps the textures that are missing here."
};

}  // namespace tessary
