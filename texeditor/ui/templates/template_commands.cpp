#include "texeditor/ui/templates/template_commands.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/codepage/codepage_qt.h"
#include "platform/dialogs/dialogs.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/props/image_command_host.h"
#include "texeditor/ui/templates/twnd_templates.h"

namespace tessary {

void InsertImageFromTemplate(Twnd_templates& window, TImageCommandHost& host) {
  if (static_cast<int>(host.images().size()) >= txd::kMaxTextures) {
    dialogs::current().info(texts::format(ResString(TextImageLimit), {std::to_string(txd::kMaxTextures)}));
    return;
  }
  window.setInsertMode(true);
  if (window.exec() != Twnd_templates::ResultInsert) return;
  stream::MemoryStream s(stream::readFile(window.templatepath()));
  auto texture = std::make_unique<txd::Ttxdimagepack>();
  txd::readtexturenative(*texture, s);
  // The alpha name and flag set for the texture before it was added, where
  // the reader's rules would put others in their place.
  txd::takestoredalpha(*texture);
  // The pixels are held decoded: a compressed template comes in as an
  // uncompressed texture, its mip levels decoded along with its picture.
  txd::decodewithlevels(*texture);
  // What the template stored stays with the texture, as with a dictionary
  // switched to another game: its filter word and, while its picture is the
  // stored one, its mip levels go into the dictionary it joins.
  host.images().push_back(std::move(texture));
  host.appendlistrow();
  host.filehaschanged();
}

void AddToTemplates(const Twnd_templates& window, TImageCommandHost& host) {
  const int index = host.selectedindex();
  auto& images = host.images();
  if (index < 0 || index >= static_cast<int>(images.size())) return;
  const txd::Ttxdimagepack& texture = *images[static_cast<std::size_t>(index)];
  const auto typed = dialogs::current().input(
      {ResString(TextTemplateNameCaption), ResString(TextTemplateNamePrompt),
       txd::filenamefromname(texture.texturename)});
  if (!typed) return;
  bool written = false;
  const std::string path = txd::templatefilepath(window.folder(), *typed);
  if (!path.empty()) {
    try {
      stream::MemoryStream s;
      txd::writetexturenative(texture, s, 0);
      stream::writeFileAtomic(path, s.data());
      written = true;
    } catch (const std::exception&) {
      // One message tells every cause, shown below.
    }
  }
  if (!written) dialogs::current().plain(ResString(TextTemplateAddFailed));
}

void EditTemplates(Twnd_templates& window) {
  window.setInsertMode(false);
  window.exec();
}

}  // namespace tessary
