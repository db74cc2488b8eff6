#pragma once
// Alignment of controls inside their parent, for parents without a layout:
// controls aligned to the top and bottom take the parent's full width and
// keep their height, then those aligned left and right take the height that
// is left and keep their width, and controls aligned to the client fill what
// remains. Controls of one side stack in the order of their positions (the
// topmost of the top-aligned ones first). The arrangement follows every size
// change of the parent and of the aligned controls, and every show or hide.

#include "texeditor/ui/controls/control_types.h"

class QWidget;

namespace controls {

// Aligns `control` inside its parent widget; alNone releases it, and it keeps
// the place it has. A control without a parent cannot be aligned.
void setAlign(QWidget* control, TAlign align);
TAlign alignOf(const QWidget* control);

}  // namespace controls
