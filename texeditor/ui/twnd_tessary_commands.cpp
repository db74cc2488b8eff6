// The window's commands that are one call each: the About windows of the
// program and of the DXT library, and the new and properties dialogs.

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
void Twnd_tessary::New1Click() { AddNewImage(*wnd_newimage, *this); }
void Twnd_tessary::btn_propertiesClick() { ShowImageProperties(*wnd_txdproperties, *this); }
void Twnd_tessary::About1Click() {
  // The About window is created at start-up as a child of this window.
  if (auto* about = findChild<Twnd_vorn_about*>()) showTessaryAbout(*about);
}

}  // namespace tessary
