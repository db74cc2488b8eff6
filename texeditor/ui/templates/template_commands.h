#pragma once
// The three template commands of the main window: a template inserted as a
// new texture at the end of the dictionary, the selected texture kept as a
// template, and the templates window shown for editing.

namespace tessary {

class TImageCommandHost;
class Twnd_templates;

// Shows the window in insert mode; its "insert" appends the selected
// template as an uncompressed texture (a compressed one as its decoded
// 32-bit pixels), leaving the selection as it was. A dictionary that holds
// the most textures it can is told so and the window is not shown. A
// template that cannot be read raises and appends nothing.
void InsertImageFromTemplate(Twnd_templates& window, TImageCommandHost& host);

// Asks a name for the selected texture and writes it as that template into
// the window's folder, replacing a template of the same name. A name that is
// not a bare file name, or any failure of the writing, shows the one message
// of the command; the dictionary is never changed. Without a selected
// texture nothing happens.
void AddToTemplates(const Twnd_templates& window, TImageCommandHost& host);

// Shows the window in edit mode.
void EditTemplates(Twnd_templates& window);

}  // namespace tessary
