#pragma once
// The application-wide settings of tessary that its windows and the desktop
// see: the title and the program icon.

namespace tessary {

// Sets the application name to the program's title "Tessary" and gives the
// program icon to every window. The title is the application name, not a
// display name: Qt appends a display name to every window caption
// ("Tessary: demo.txd — Tessary"), while a caption should read as the
// program sets it. The name is also the window class the desktop entry's
// StartupWMClass names, and the caption of message boxes without one.
void InitApplication();

}  // namespace tessary
