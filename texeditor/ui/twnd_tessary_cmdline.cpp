// The command line, read when the window shows: a dictionary named as the
// first argument opens; a switch converts dictionaries without interaction
// and then ends the program, with exit status 0 when it did all of its work
// and 1 when not (the reason has been shown; for switch runs the program
// shows its messages on standard error).

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <filesystem>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "platform/widgets/guarded.h"
#include "texeditor/dff/dff_commands.h"
#include "texeditor/imageio/image_export.h"
#include "texeditor/txd/command_line.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/replaced_names.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {

using txd::CommandSwitch;

void Twnd_tessary::FormShow() {
  if (arguments_.isEmpty()) return;
  const std::string first = ArgumentFile(0);
  const CommandSwitch s = txd::parseswitch(first, txd::fileexists(first));
  if (s == CommandSwitch::None) {
    // A folder, device, pipe or socket is no dictionary: said, not passed by.
    if (txd::fileexists(first))
      OpenTxdFile(first, false);
    else
      txd::refusenonfile(first);
    return;
  }
  int status = 1;
  try {
    if (arguments_.size() <= txd::switchfilecount(s)) {
      dialogs::current().error(texts::format(ResString(TextSwitchNeedsFiles), {first}));
    } else if (RunSwitch(s)) {
      status = 0;
    }
  } catch (const std::exception& e) {
    // Named with the dictionary the switch works on: the message may come
    // from one of its textures.
    dialogs::current().error(txd::switcherror({ArgumentFile(1), ArgumentFile(2)}, e.what()));
  }
  // The run ends once the message loop takes over; nothing more of this
  // showing happens.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

void Twnd_tessary::RunCommandLine() {
  widgets::guarded([&] { FormShow(); });
}

std::string Twnd_tessary::ArgumentFile(int i) const {
  return QFile::encodeName(arguments_.value(i)).toStdString();
}

bool Twnd_tessary::RunSwitch(CommandSwitch s) {
  switch (s) {
    case CommandSwitch::SetToVc: return SetGameSwitch(1);
    case CommandSwitch::SetToSa: return SetGameSwitch(2);
    case CommandSwitch::Compress: return ConvertSwitch(true);
    case CommandSwitch::Decompress: return ConvertSwitch(false);
    case CommandSwitch::Extract: return ExtractSwitch();
    case CommandSwitch::Build: return BuildSwitch();
    case CommandSwitch::None: break;
  }
  return false;
}

namespace {

// Opens the dictionary a switch works on; false (with the reason shown) when
// it is no dictionary or holds no textures, so nothing is to be written.
bool opensource(Twnd_tessary& w, const std::string& path) {
  txd::refusenonfile(path);
  if (!w.OpenTxdFile(path, false)) {
    dialogs::current().error(texts::format(ResString(TextSwitchNotTxd), {path}));
    return false;
  }
  if (w.imagecount() == 0) {
    dialogs::current().error(texts::format(ResString(TextSwitchNoTextures), {path}));
    return false;
  }
  return true;
}

}  // namespace

bool Twnd_tessary::SetGameSwitch(int gameitem) {
  const std::string path = ArgumentFile(1);
  if (!opensource(*this, path)) return false;
  gameid->setCurrentIndex(gameitem);
  gameidChange();
  return SaveTxdFile(path);
}

bool Twnd_tessary::ConvertSwitch(bool compress) {
  if (!opensource(*this, ArgumentFile(1))) return false;
  if (compress)
    Compressallimages1Click();
  else
    Decompressallimages1Click();
  return SaveTxdFile(ArgumentFile(2));
}

bool Twnd_tessary::ExtractSwitch() {
  const std::string path = ArgumentFile(1);
  txd::refusenonfile(path);
  if (!txd::fileexists(path)) {
    dialogs::current().error(texts::format(ResString(TextSwitchNoFile), {path}));
    return false;
  }
  if (!opensource(*this, path)) return false;
  const std::string folder = txd::extractfolder(path);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) texts::raise(texts::FileCreateError, {folder, ec.message()});
  bool all = true;
  TReplacedNames replaced;
  for (const auto& texture : images_) {
    // A stored name becomes its UTF-8 file name, used only as a bare file
    // name inside the folder.
    bool changed = false;
    const std::string file = txd::filenamefromname(texture->texturename, &changed);
    if (!txd::isbarename(file)) {
      dialogs::current().error(texts::format(ResString(TextExtractBadName), {file, folder}));
      all = false;
      continue;
    }
    if (changed) replaced.add(codepage::toUtf8(texture->texturename), file);
    imageio::exporttga(*texture, folder + file + ".tga");
  }
  replaced.report();
  return all;
}

bool Twnd_tessary::BuildSwitch() {
  const std::string path = ArgumentFile(1);
  txd::refusenonfile(path);
  if (!txd::fileexists(path)) {
    dialogs::current().error(texts::format(ResString(TextSwitchNoFile), {path}));
    return false;
  }
  const std::string model = txd::changefileext(path, ".dff");
  std::vector<std::string> names;
  dff::collectdfftextures(model, names);
  const std::vector<txd::BuildEntry> entries = txd::buildentries(path, names, txd::fileexists);
  for (const txd::BuildEntry& e : entries)
    if (!e.file && !txd::barefilename(e.path))
      dialogs::current().info(texts::format(ResString(TextBuildBadName), {readablename(codepage::toUtf8(e.path))}));
  // The entries go straight to the import: a texture name is never taken as
  // a dictionary, model or archive to open.
  const int failed = AddDroppedFiles(entries);
  filehaschanged();
  if (images_.empty()) {
    dialogs::current().error(texts::format(ResString(TextBuildNoTextures), {model}));
    return false;
  }
  // A dictionary that lacks some of the model's textures would replace a
  // whole one of the same name: it is not written.
  if (failed > 0) {
    dialogs::current().error(texts::format(ResString(TextBuildIncomplete), {txd::changefileext(path, ".txd")}));
    return false;
  }
  return SaveTxdFile(txd::changefileext(path, ".txd"));
}

}  // namespace tessary
