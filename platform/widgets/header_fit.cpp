#include "platform/widgets/header_fit.h"

#include <QHeaderView>

namespace widgets {

void widenSectionsToTitles(QHeaderView* header) {
  if (!header) return;
  for (int i = 0; i < header->count(); ++i) {
    if (header->isSectionHidden(i)) continue;
    int needed = header->sectionSizeHint(i);
    if (header->sectionSize(i) < needed) header->resizeSection(i, needed);
  }
}

}  // namespace widgets
