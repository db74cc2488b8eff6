// Commands of the window whose work other parts of the program bring: the
// texture export, import and list commands, the batch converter, the
// templates windows. Until then they do nothing.

#include <QMenu>
#include <QToolButton>

#include "platform/dxt/dxt.h"
#include "platform/widgets/splitter.h"
#include "texeditor/ui/about/tessary_about.h"
#include "texeditor/ui/about/twnd_vorn_about.h"
#include "texeditor/ui/props/image_properties_command.h"
#include "texeditor/ui/props/new_image_command.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {

void Twnd_tessary::DXTdll1Click() {
  const char* text = nullptr;
  dxt::about(&text, 0);
}

void Twnd_tessary::CreatenewTXD1Click() { CreateNewDictionary(*wnd_newimage, *this); }
void Twnd_tessary::UVFlip1Click() {}
void Twnd_tessary::Batchconvert1Click() {}
void Twnd_tessary::Dffcheck1Click() {}
void Twnd_tessary::New1Click() { AddNewImage(*wnd_newimage, *this); }
void Twnd_tessary::BMP1Click() {}
void Twnd_tessary::TGA1Click() {}
void Twnd_tessary::PNG1Click() {}
void Twnd_tessary::Exportalltexturestobmps1Click() {}
void Twnd_tessary::Exportalltexturestotga1Click() {}
void Twnd_tessary::Exportalltexturestopngimages1Click() {}
void Twnd_tessary::btn_propertiesClick() { ShowImageProperties(*wnd_txdproperties, *this); }
void Twnd_tessary::Insertimagefromtemplate1Click() {}
void Twnd_tessary::Addtotemplates1Click() {}
void Twnd_tessary::Edittemplates1Click() {}
void Twnd_tessary::About1Click() {
  // The About window is created at start-up as a child of this window.
  if (auto* about = findChild<Twnd_vorn_about*>()) showTessaryAbout(*about);
}
void Twnd_tessary::btn_import1Click() {}
void Twnd_tessary::btn_export1Click() {}
void Twnd_tessary::Zyn_dragdrop1filesdropped(int, const QStringList&) {}

}  // namespace tessary
