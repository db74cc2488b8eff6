// The texture export and import commands: the export button with its short
// wait for a second click and its menu, the exports of the selected texture
// and of all textures, and the import into the selected texture.

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "texeditor/imageio/image_export.h"
#include "texeditor/imageio/image_file_names.h"
#include "texeditor/imageio/image_import.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/props/new_image_command.h"
#include "texeditor/ui/replaced_names.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {
namespace {

// How long a click on the export button waits for a second click (which
// exports a bitmap at once) before it opens the export menu.
constexpr int kExportClickWaitMs = 300;

// Runs `handler` on a left double click of the watched button while it is
// enabled, and keeps the double click from becoming a second press.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QWidget* button, std::function<void()> handler)
      : QObject(button), button_(button), handler_(std::move(handler)) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != button_ || e->type() != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton || !button_->isEnabled()) return false;
    widgets::guarded(handler_);
    return true;
  }

 private:
  QWidget* button_;
  std::function<void()> handler_;
};

// A file name for the dialogs (UTF-8) from a texture or alpha name; the
// dialog shows what replaced a control character.
std::string dialogname(const std::string& name) { return txd::filenamefromname(name); }

// A texture name (the games' code page) from a name of the file system,
// with what had to be replaced in it told.
std::string texturenamefromfile(const std::string& path) {
  const std::string file = txd::imagenamefromfile(path);
  bool changed = false;
  std::string name = txd::namefromfilename(file, &changed);
  if (changed) {
    TReplacedNames replaced;
    replaced.add(file, codepage::toUtf8(name));
    replaced.report();
  }
  return name;
}

// folder + the file name of a texture or alpha name + ext, or nothing (see
// imageio::exportfilepath); a name whose characters were replaced is noted.
std::optional<std::string> exportpath(const std::string& folder, const std::string& name, const char* ext,
                                      TReplacedNames& replaced) {
  bool changed = false;
  std::optional<std::string> path = imageio::exportfilepath(folder, name, ext, &changed);
  if (path && changed) replaced.add(codepage::toUtf8(name), txd::extractfilename(*path));
  return path;
}

}  // namespace

void Twnd_tessary::ConnectExportCommands() {
  new DoubleClickFilter(btn_export1, [this] { PNG1Click(); });
  OpenDialog2->Request.hideReadOnly = true;
  OpenDialog2->Request.pathMustExist = true;
  // The button's next click waits and opens the menu again, whether or not
  // a command was chosen from it.
  connect(exportmenu, &QMenu::aboutToHide, this, [this] {
    if (exportclickstate_ == 1) exportclickstate_ = 0;
  });
}

txd::Ttxdimagepack* Twnd_tessary::SelectedTexture() {
  const int index = selectedindex();
  return index < 0 ? nullptr : images_[static_cast<std::size_t>(index)].get();
}

void Twnd_tessary::btn_export1Click() {
  if (exportclickstate_ == 1) {
    BMP1Click();
    exportclickstate_ = 2;
    return;
  }
  if (const txd::Ttxdimagepack* t = SelectedTexture()) {
    const std::string preset = viewmode_ == 0   ? t->texturename
                               : t->hasalpha == 1 ? t->alphaname
                                                  : t->texturename + "_A";
    SaveDialog1->Request.fileName = dialogname(preset);
  }
  exportclickstate_ = 1;
  // Window messages run while the button waits, so a second click, a double
  // click or another export command can start meanwhile; each sets the
  // state to 2, which ends the wait without the menu.
  QTimer wait;
  wait.setSingleShot(true);
  wait.start(kExportClickWaitMs);
  while (exportclickstate_ != 2 && wait.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (exportclickstate_ == 2) {
    exportclickstate_ = 0;
    return;
  }
  exportmenu->popup(btn_export1->mapToGlobal(QPoint(0, btn_export1->height())));
}

void Twnd_tessary::BMP1Click() { ExportSelected(ImageFileKind::Bmp); }
void Twnd_tessary::TGA1Click() { ExportSelected(ImageFileKind::Tga); }
void Twnd_tessary::PNG1Click() { ExportSelected(ImageFileKind::Png); }
void Twnd_tessary::Exportalltexturestobmps1Click() { ExportAll(ImageFileKind::Bmp); }
void Twnd_tessary::Exportalltexturestotga1Click() { ExportAll(ImageFileKind::Tga); }
void Twnd_tessary::Exportalltexturestopngimages1Click() { ExportAll(ImageFileKind::Png); }

void Twnd_tessary::ExportSelected(ImageFileKind kind) {
  exportclickstate_ = 2;
  const txd::Ttxdimagepack* texture = SelectedTexture();
  if (!texture) return;
  // The dialog shows the name last preset or chosen.
  const std::optional<std::string> chosen = dialogs::current().saveFile(SaveDialog1->Request);
  if (!chosen) return;
  SaveDialog1->Request.fileName = *chosen;
  switch (kind) {
    case ImageFileKind::Bmp:
      // The export follows the view: the alpha as grey in the alpha view.
      imageio::exportbmp(*texture, txd::changefileext(*chosen, ".bmp"), static_cast<std::uint8_t>(viewmode_));
      break;
    case ImageFileKind::Tga:
      imageio::exporttga(*texture, txd::changefileext(*chosen, ".tga"));
      break;
    case ImageFileKind::Png:
      imageio::exportpng(*texture, txd::changefileext(*chosen, ".png"));
      break;
  }
}

void Twnd_tessary::ExportAll(ImageFileKind kind) {
  exportclickstate_ = 2;
  const std::optional<std::string> folder = dialogs::current().chooseFolder(ResString(TextExportFolder), exportfolder_);
  if (!folder) return;
  exportfolder_ = *folder;
  // A texture whose name is no bare file name is left out; the others are
  // written, a later one replacing an earlier file of the same name.
  TReplacedNames replaced;
  for (const auto& texture : images_) {
    switch (kind) {
      case ImageFileKind::Bmp:
        if (auto path = exportpath(*folder, texture->texturename, ".bmp", replaced))
          imageio::exportbmp(*texture, *path, 0);
        if (texture->hasalpha == 1)
          if (auto path = exportpath(*folder, texture->alphaname, ".bmp", replaced))
            imageio::exportbmp(*texture, *path, 1);
        break;
      case ImageFileKind::Tga:
        if (auto path = exportpath(*folder, texture->texturename, ".tga", replaced))
          imageio::exporttga(*texture, *path);
        break;
      case ImageFileKind::Png:
        if (auto path = exportpath(*folder, texture->texturename, ".png", replaced))
          imageio::exportpng(*texture, *path);
        break;
    }
  }
  replaced.report();
}

void Twnd_tessary::btn_import1Click() {
  const int index = selectedindex();
  if (index < 0) return;
  txd::Ttxdimagepack& texture = *images_[static_cast<std::size_t>(index)];
  const std::string preset = viewmode_ == 0        ? texture.texturename
                             : texture.hasalpha != 0 ? texture.alphaname + ".png"
                                                     : texture.texturename + "_A";
  OpenDialog2->Request.fileName = dialogname(preset);
  const auto chosen = dialogs::current().openFiles(OpenDialog2->Request);
  if (!chosen || chosen->empty()) return;
  OpenDialog2->Request.fileName = chosen->front();
  const std::optional<std::string> path = imageio::findimportfile(chosen->front());
  if (!path) {
    dialogs::current().plain(ResString(TextFileDoesNotExist));
    return;
  }
  // A BMP brings the alpha in the alpha and mixed views, the colour in the
  // image view; TGA and PNG files bring both.
  imageio::importimage(texture, *path, viewmode_ != 0 ? 1 : 0);
  // A placeholder of the new image command is named after its picture.
  if (isplaceholdername(texture.texturename)) {
    texture.texturename = texturenamefromfile(*path);
    if (texture.hasalpha == 1) texture.alphaname = txd::makealphaname(texture.texturename);
  }
  filehaschanged();
  selectrow(index);
  TxdListClick();
}

}  // namespace tessary
