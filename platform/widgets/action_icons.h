#pragma once
// Icons of the actions, from the freedesktop icon theme (Adwaita is used when
// the desktop names none that has them).

#include <QIcon>

namespace widgets {

QIcon ActionIcon(const char* themeName);

}  // namespace widgets
