/*
 * Carries the properties window's choices over to one texture of the host's list and recompresses
 * it when the kind changes to a compressed one. SavedTexture records every field the change can
 * touch beforehand, so that a failed or throwing recompression leaves the texture exactly as it
 * was.
 */
#include "texeditor/ui/props/image_properties_command.h"

#include <array>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "texeditor/imageio/recompress.h"
#include "texeditor/ui/props/image_command_host.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/props/twnd_txdproperties.h"

namespace tessary {
namespace {

// Everything the properties may change of a texture, to put back when the
// recompression fails.
class SavedTexture {
 public:
  // Holds the texture's names, flags, bitmap, palette, compressed bytes and their read position,
  // taken when the object is built.
  explicit SavedTexture(const txd::Ttxdimagepack& t)
      : texturename_(t.texturename),
        alphaname_(t.alphaname),
        hasalpha_(t.hasalpha),
        mipmapcount_(t.mipmapcount),
        dxt_(t.dxt),
        bitmap_(t.bitmap),
        palette_(t.palette),
        dxtdata_(t.dxtdata.data()),
        position_(t.dxtdata.position()) {}
  void restore(txd::Ttxdimagepack& t) const {
    t.texturename = texturename_;
    t.alphaname = alphaname_;
    t.hasalpha = hasalpha_;
    t.mipmapcount = mipmapcount_;
    t.dxt = dxt_;
    t.bitmap = bitmap_;
    t.palette = palette_;
    // The bytes are put back before the seek, so that the saved position applies to the restored
    // buffer.
    t.dxtdata.data() = dxtdata_;
    t.dxtdata.seek(position_);
  }

 private:
  const std::string texturename_;
  const std::string alphaname_;
  const std::uint8_t hasalpha_;
  const std::uint8_t mipmapcount_;
  const std::uint8_t dxt_;
  const bitmap::Bitmap bitmap_;
  const std::array<std::uint8_t, 1024> palette_;
  const std::vector<std::uint8_t> dxtdata_;
  const std::size_t position_;
};

}  // namespace

TxdPropertiesChoice propertieschoice(const Twnd_txdproperties& window, codepage::Unheld* unheld) {
  return {window.TextureName(unheld), window.AlphaName(unheld), window.AlphaUsed(), window.Kind(),
          window.MipmapCount()};
}

bool applytxdproperties(txd::Ttxdimagepack& texture, const TxdPropertiesChoice& choice) {
  const SavedTexture before(texture);
  // Compared before texture.dxt is overwritten below. Choosing kind 3 on a DXT3 texture gives
  // false, so only the names, mip count and alpha flag change, and nothing is recompressed.
  const bool changed = choice.kind != texture.dxt;
  texture.texturename = choice.texturename;
  texture.alphaname = choice.alphaname;
  texture.mipmapcount = static_cast<std::uint8_t>(choice.mipmapcount);
  texture.hasalpha = choice.alphaused ? 1 : 0;
  texture.dxt = choice.kind;
  // A change to none needs nothing more: the pixels are held decoded and
  // are written uncompressed.
  if (!changed || choice.kind == 0) return true;
  // On an exception the old state is put back before the same exception is rethrown unchanged; on
  // a false result it is put back below and the caller reports the refusal.
  try {
    if (imageio::recompress(texture, choice.kind)) return true;
  } catch (...) {
    before.restore(texture);
    throw;
  }
  before.restore(texture);
  return false;
}

void ShowImageProperties(Twnd_txdproperties& window, TImageCommandHost& host) {
  const int index = host.selectedindex();
  auto& images = host.images();
  // The selection may be -1 or may lie past the end of the list; both cases do nothing.
  if (index < 0 || index >= static_cast<int>(images.size())) return;
  txd::Ttxdimagepack& texture = *images[static_cast<std::size_t>(index)];
  window.Fill(texture);
  if (window.exec() == QDialog::Accepted) {
    // The dictionary is marked changed before the choices are applied, so it stays marked even
    // when the recompression then fails and the texture is put back.
    host.filehaschanged();
    codepage::Unheld unheld;
    const TxdPropertiesChoice choice = propertieschoice(window, &unheld);
    if (!unheld.empty())
      dialogs::current().message({{},
                                  texts::format(ResString(TextNameCharactersReplaced), {unheld.quotedList()}),
                                  dialogs::Kind::Warning,
                                  {dialogs::Button::Ok}});
    // The repaint and reselection below run whether the dialog was accepted or cancelled.
    if (!applytxdproperties(texture, choice)) dialogs::current().error(ResString(TextRecompressFailed));
  }
  host.repaintlist();
  host.TxdListClick();
}

}  // namespace tessary
