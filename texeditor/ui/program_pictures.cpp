/*
 * Registers the icons resource bundle with Qt once per run; any later call returns at once.
 */
#include "texeditor/ui/program_pictures.h"

#include <QtGlobal>

static void initPictures() { Q_INIT_RESOURCE(icons); }

namespace tessary {

void InstallProgramPictures() {
  static bool done = false;
  if (done) return;
  done = true;
  initPictures();
}

}  // namespace tessary
