#pragma once
// The pictures compiled into the window library (the program icon, the zoom
// buttons' icons).

namespace tessary {

// Registers them with Qt's resource system; a static library's resources are
// registered by hand. Idempotent.
void InstallProgramPictures();

}  // namespace tessary
