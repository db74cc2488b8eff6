#pragma once
// The application-wide set-up of quilletedit: its name as the desktop knows
// it and its icon. Runs once, after the start-up language module was chosen.

#include <QByteArray>
#include <QIcon>

namespace quillet {

// The program icon as SVG text, as the association installs it.
QByteArray ProgramIconSvg();
QIcon ProgramIcon();

void InitApplication();

}  // namespace quillet
