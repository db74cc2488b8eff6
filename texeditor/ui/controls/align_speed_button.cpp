/*
 * Gives the button its flat, focusless, text-beside-icon look and passes its Align property to the
 * shared alignment in this namespace.
 */
#include "texeditor/ui/controls/align_speed_button.h"

#include "texeditor/ui/controls/align.h"

namespace controls {

TAlignSpeedButton::TAlignSpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

TAlign TAlignSpeedButton::Align() const { return alignOf(this); }

void TAlignSpeedButton::setAlign(TAlign value) { controls::setAlign(this, value); }

}  // namespace controls
