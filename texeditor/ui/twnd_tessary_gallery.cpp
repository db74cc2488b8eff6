// The window's DFF check and template commands: each hands the window's
// dictionary to its own window.

#include "texeditor/ui/dffcheck/twnd_dffcheck.h"
#include "texeditor/ui/templates/template_commands.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {

void Twnd_tessary::Dffcheck1Click() { RunDffCheck(*OpenDialog3, *wnd_dffcheck); }
void Twnd_tessary::Insertimagefromtemplate1Click() { InsertImageFromTemplate(*wnd_templates, *this); }
void Twnd_tessary::Addtotemplates1Click() { AddToTemplates(*wnd_templates, *this); }
void Twnd_tessary::Edittemplates1Click() { EditTemplates(*wnd_templates); }

}  // namespace tessary
