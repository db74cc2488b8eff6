/*
 * Implements the export fixture's helpers. Dictionaries open through the window's Open menu, views
 * switch by their buttons, export items are chosen with a real mouse click, and a saved dictionary
 * is read back with the texture library. The ImageMagick helpers run identify and convert as child
 * processes, so pictures are written and read by a program independent of the editor's own code.
 */
#include "tests/texeditor/ui/export_fixture.h"

#include <QMenu>
#include <QProcess>
#include <QTest>

#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/txd_file.h"

namespace tessary_test {

txdtest::Native texture(const std::string& name, bool alpha, std::uint32_t bgra) {
  return native32(name, 4, 4, alpha, bgra);
}

void ExportTest::openDictionary(const std::vector<txdtest::Native>& natives) {
  const std::string file = write("work.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 0, natives));
  start();
  openThroughMenu(file);
  // Checks for one list line per texture before selecting row 0, so a failed open stops the test
  // here and not at a later lookup.
  ASSERT_EQ(list()->count(), static_cast<int>(natives.size()));
  list()->setCurrentRow(0);
}

void ExportTest::view(int mode) {
  static const char* const buttons[] = {"btn_view_image", "btn_view_alpha", "btn_view_alphamix"};
  // The array's order follows the window's view mode numbers, which the assertion checks after the
  // click.
  click(buttons[mode]);
  ASSERT_EQ(w_->viewmode(), mode);
}

void ExportTest::chooseFromMenu(const char* item) {
  QMenu* menu = find<QMenu>("exportmenu");
  ASSERT_TRUE(menu->isVisible());
  QAction* action = find<QAction>(item);
  // A click at the centre of the item's rectangle chooses it as a user would, which also closes
  // the menu.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

std::string ExportTest::lastDialogName() const {
  // Empty when no dialog has been shown.
  return dialogs_.shown().empty() ? std::string() : dialogs_.shown().back().file.fileName;
}

std::vector<std::unique_ptr<txd::Ttxdimagepack>> ExportTest::savedTextures() {
  // Saves through the Save action first, then parses the written file: the frame from the bytes,
  // the textures from a stream over the same bytes.
  trigger("Savetxd1");
  const std::vector<std::uint8_t> bytes = stream::readFile(txdFile());
  const txd::TxdFrame frame = txd::readtxdframe(bytes);
  stream::MemoryStream file(bytes);
  txd::TxdTextures read = txd::readtxdtextures(file, frame);
  // An incomplete read fails the test but still returns whatever textures were read.
  EXPECT_TRUE(read.complete);
  return std::move(read.textures);
}

std::string magick(const char* program, const QStringList& arguments) {
  QProcess p;
  p.start(QString::fromLatin1(program), arguments);
  // Waits up to 30 seconds; a timeout, crash or nonzero exit fails the test with the command line
  // and stderr, and the output read so far is still returned.
  const bool finished = p.waitForFinished(30000);
  EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      << program << " " << arguments.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

std::string pictureInfo(const std::string& file) {
  return magick("identify", {"-format", "%w %h %z", QString::fromStdString(file)});
}

std::vector<std::uint8_t> picturePixels(const std::string& file) {
  const std::string out =
      magick("convert", {QString::fromStdString(file), "-auto-orient", "-depth", "8", "rgba:-"});
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

void makePicture(const std::string& file, const char* colour) {
  const std::string ext = txd::lowerextension(file);
  // The extension is compared lowercased, and anything other than .bmp or .png is written as TGA;
  // TrueColor keeps the file from being written as palette or grey.
  const QString format = ext == ".bmp" ? "BMP3:" : ext == ".png" ? "PNG24:" : "TGA:";
  magick("convert", {"-size", "4x4", QString("xc:") + colour, "-type", "TrueColor",
                     format + QString::fromStdString(file)});
}

}  // namespace tessary_test
