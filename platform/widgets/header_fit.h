#pragma once
// Column widths that come from elsewhere (stored settings, a window
// description written for another language) must still show the header.

class QHeaderView;

namespace widgets {

// Widens every visible section of `header` that is narrower than its title
// needs; wider sections keep their width.
void widenSectionsToTitles(QHeaderView* header);

}  // namespace widgets
