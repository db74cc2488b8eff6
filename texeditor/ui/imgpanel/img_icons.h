#pragma once
// The type icons of the archive's entries and the rules that pick them.

#include <QImage>
#include <string>

namespace tessary {

// The icon of an entry by the lower-cased extension of its name: ".txd" 0,
// ".dff" 1, ".col" 2, ".ifp" 3, anything else 4.
int entryiconindex(const std::string& name);
// The 16 x 16 icon `index` (0 to 4).
const QImage& entryicon(int index);
// An entry's size as the list shows it: sectors x 2048 div 1024, then "Kb".
std::string entrysizetext(std::uint32_t sectors);

}  // namespace tessary
