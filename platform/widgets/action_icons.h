#pragma once
// Icons of the actions, from the freedesktop icon theme (Adwaita is used when
// the desktop names none that has them).

#include <QIcon>

namespace widgets {

QIcon ActionIcon(const char* themeName);

// A program's own icon file (an SVG or picture, a resource path too) as an
// icon whose disabled look is faded to grey, as the theme's disabled icons
// are: the style's generated one keeps strong outlines dark, so a disabled
// button would look like an enabled one.
QIcon ProgramIcon(const QString& path);

// The faded grey picture that ProgramIcon shows for the disabled state.
QPixmap DisabledLook(const QPixmap& normal);

}  // namespace widgets
