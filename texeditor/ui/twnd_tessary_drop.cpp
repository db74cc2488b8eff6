// Files dropped onto the window: a dictionary opens, a model has its texture
// coordinates flipped, an archive opens in the archive panel, and pictures
// are imported into the textures of their names or appended as new
// textures. Also File > UV Flip, which flips a model chosen in a dialog.

#include <QFile>
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "texeditor/dff/dff_commands.h"
#include "texeditor/imageio/image_import.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/txd/command_line.h"
#include "texeditor/txd/dropped_files.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/replaced_names.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {

void Twnd_tessary::Zyn_dragdrop1filesdropped(int, const QStringList& list) {
  if (list.isEmpty()) return;
  const std::string first = QFile::encodeName(list.front()).toStdString();
  const std::string ext = txd::lowerextension(first);
  if (ext == ".txd") {
    OpenTxdFile(first, false);
  } else if (ext == ".dff") {
    dff::uvflipdff(first);
  } else if (ext == ".img" || ext == ".dir") {
    OpenImgFile(first);
  } else {
    std::vector<txd::BuildEntry> files;
    for (const QString& p : list) {
      const std::string path = QFile::encodeName(p).toStdString();
      files.push_back({path, txd::fileexists(path)});
    }
    AddDroppedFiles(files);
  }
  // Whatever was dropped, the dictionary counts as changed and its selected
  // texture is shown again.
  filehaschanged();
  enableediting();
  if (const int row = TxdList->currentRow(); row >= 0) {
    const QSignalBlocker once(TxdList);
    TxdList->setCurrentRow(row);
  }
  TxdListClick();
}

int Twnd_tessary::AddDroppedFiles(const std::vector<txd::BuildEntry>& files) {
  int refused = 0;
  int failed = 0;
  // The files whose picture was not taken (file names are UTF-8).
  std::string notimported;
  TReplacedNames replaced;
  for (const txd::BuildEntry& file : files) {
    const int found = file.file ? txd::findtexturebyname(images_, file.path) : -1;
    if (found < 0 && imagecount() >= txd::kMaxTextures) {
      ++refused;
      continue;
    }
    // One file that cannot be read, or whose picture is refused, is reported
    // and the others still come in. A new texture is filled before it is
    // listed, so nothing of a refused picture ever shows: a failed import
    // adds nothing.
    bool ok = false;
    bool renamed = false;
    std::unique_ptr<txd::Ttxdimagepack> made;
    widgets::guarded([&] {
      if (found >= 0) {
        const std::uint8_t mode = viewmode_ == imaging::ViewImage ? 0 : 1;
        ok = imageio::importimage(*images_[static_cast<std::size_t>(found)], file.path, mode);
      } else {
        // An entry that names no file keeps its name as it is; a file is
        // named without its folder and extension, in the code page.
        std::string name = file.path;
        if (file.file) name = txd::namefromfilename(txd::basenameof(file.path), &renamed);
        made = txd::makedroppedtexture(name);
        ok = !file.file || imageio::importimage(*made, file.path, 0);
      }
    });
    if (ok) {
      if (made) {
        if (renamed) replaced.add(txd::basenameof(file.path), codepage::toUtf8(made->texturename));
        images_.push_back(std::move(made));
        appendlistrow();
        selectrow(imagecount() - 1);
      }
      continue;
    }
    ++failed;
    notimported += (notimported.empty() ? "" : ", ") + readablename(file.path);
  }
  replaced.report();
  if (!notimported.empty()) dialogs::current().info(texts::format(ResString(TextDropNotImported), {notimported}));
  if (refused > 0) {
    dialogs::current().info(texts::format(ResString(TextDropLimit),
                                          {std::to_string(txd::kMaxTextures), std::to_string(refused)}));
  }
  return failed + refused;
}

void Twnd_tessary::UVFlip1Click() {
  OpenDialog3->Request.fileName.clear();
  const auto files = dialogs::current().openFiles(OpenDialog3->Request);
  if (!files || files->empty()) return;
  OpenDialog3->Request.fileName = files->front();
  dff::uvflipdff(files->front());
}

}  // namespace tessary
