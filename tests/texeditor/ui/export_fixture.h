#pragma once
// The main window with a dictionary of 32-bit textures open, the view modes
// and the export menu driven as a user drives them, and ImageMagick as the
// independent reader and writer of picture files.

#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/texeditor/ui/fixture.h"

namespace tessary_test {

// A 4 x 4 texture of one colour: B, G, R, A.
txdtest::Native texture(const std::string& name, bool alpha, std::uint32_t bgra);

class ExportTest : public WindowTest {
 protected:
  // Opens a San Andreas dictionary of these textures from "work.txd"; the
  // first texture is selected.
  void openDictionary(const std::vector<txdtest::Native>& natives);
  // 0 image, 1 alpha / mask, 2 mixed: clicks the view's button.
  void view(int mode);
  // Chooses the named item of the open export menu with the mouse.
  void chooseFromMenu(const char* item);
  // The file name the last file dialog showed.
  std::string lastDialogName() const;
  // Saves the dictionary and reads the file back with the texture library.
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> savedTextures();
  std::string txdFile() const { return path("work.txd"); }
};

// ImageMagick's output for these arguments; a failing run fails the test.
std::string magick(const char* program, const QStringList& arguments);
// "width height depth" of the picture file as identify reads it.
std::string pictureInfo(const std::string& file);
// The picture's pixels as R, G, B, A bytes, top row first.
std::vector<std::uint8_t> picturePixels(const std::string& file);
// Writes a 4 x 4 picture of one colour ("#rrggbb") through ImageMagick; the
// file's extension chooses its format (BMP, 24-bit TGA, RGB PNG).
void makePicture(const std::string& file, const char* colour);

}  // namespace tessary_test
