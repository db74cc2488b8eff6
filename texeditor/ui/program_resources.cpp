/*
 * Parses the linked-in resource bytes into one shared module and, on the first install only,
 * registers the icons and sets that module up. Texts are then read from whichever module is
 * current.
 */
#include "texeditor/ui/program_resources.h"

#include <QtGlobal>
#include <string_view>


extern const char tessary_resources[];
extern const unsigned long tessary_resources_size;

// The pictures compiled into this library (icons.qrc); a static library's
// resources are registered by hand.
static void initPictures() { Q_INIT_RESOURCE(icons); }

namespace tessary {

std::shared_ptr<const resources::Module> ProgramModule() {
  static std::shared_ptr<const resources::Module> m = std::make_shared<const resources::Module>(
      resources::Module::parse(std::string_view(tessary_resources, tessary_resources_size), "tessary"));
  return m;
}

void InstallProgramResources() {
  static bool done = false;
  if (done) return;
  done = true;
  initPictures();
  resources::setProgramModule(ProgramModule());
  // A module made current before this call is kept; the program's own module fills the slot only
  // when it is empty.
  if (!resources::current()) resources::setCurrent(ProgramModule());
  resources::installTextProvider();
}

QString ResText(int id) { return QString::fromStdString(resources::text(id)); }
std::string ResString(int id) { return resources::text(id); }

}  // namespace tessary
