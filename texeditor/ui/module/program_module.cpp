/*
 * Parses the resource bytes linked into the program into one shared module and installs it once,
 * and gives out its texts by id and its window descriptions by name. ApplyForm installs first, so
 * a window can read its form even before any other setup call.
 */
#include "texeditor/ui/module/program_module.h"

#include <string_view>

#include "platform/resources/form_reader.h"

extern const char tessary_resources[];
extern const unsigned long tessary_resources_size;

namespace tessary {

// A function-local static, so the bytes are parsed on the first call only and every later call
// returns the same shared module.
std::shared_ptr<const resources::Module> ProgramModule() {
  static std::shared_ptr<const resources::Module> m = std::make_shared<const resources::Module>(
      resources::Module::parse(std::string_view(tessary_resources, tessary_resources_size), "tessary"));
  return m;
}

void InstallProgramResources() {
  static bool done = false;
  if (done) return;
  done = true;
  resources::installProgramModule(ProgramModule());
}

QString ResText(int id) { return QString::fromStdString(resources::text(id)); }
std::string ResString(int id) { return resources::text(id); }

void ApplyForm(const std::string& name, QWidget* window) {
  InstallProgramResources();
  resources::readFormResource(name, resources::current().get(), window);
}

}  // namespace tessary
