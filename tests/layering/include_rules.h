#pragma once
// Which folder of the source tree may include which. The rules, as the
// README's layout section states them:
// - the format libraries (textedit/gxt, texeditor/txd, imaging, imageio, dff,
//   archive) and the Qt-free parts of platform/ include no Qt header, no
//   window header (any */ui/* folder, platform/widgets) and no Qt adaptor of
//   platform/ (files named *_qt.* or qt_*.*, platform/resources/form_reader.*);
// - textedit/* never includes texeditor/* and texeditor/* never textedit/*;
// - platform/* includes nothing of textedit/, texeditor/, apps/ or tests/;
// - a program in apps/ includes platform/ and its own program's folders only;
// - no shipped file includes tests/, bench/ or fuzz/.

#include <optional>
#include <string>
#include <string_view>

namespace layering {

// The rule that `file` (a path from the repository root) breaks by including
// `header` (as written between the quotes or angle brackets), or nothing.
std::optional<std::string> brokenRule(std::string_view file, std::string_view header);

// Whether the layering rules cover `file`: sources of platform/, textedit/,
// texeditor/ and apps/.
bool isChecked(std::string_view file);

}  // namespace layering
