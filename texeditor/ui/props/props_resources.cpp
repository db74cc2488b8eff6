/*
 * Serves the image windows' texts and form descriptions from a resource module embedded in the
 * library, parsed once on first use. The current module, when one is set, wins: PropsText asks it
 * first, and ApplyPropsForm lays its form over the embedded one.
 */
#include "texeditor/ui/props/props_resources.h"

#include <memory>
#include <string_view>

#include "platform/resources/form_reader.h"
#include "platform/resources/resource_module.h"

extern const char tessary_props_resources[];
extern const unsigned long tessary_props_resources_size;

namespace tessary {
namespace {

const resources::Module& OwnModule() {
  static const resources::Module m = resources::Module::parse(
      std::string_view(tessary_props_resources, tessary_props_resources_size), "tessary image dialogs");
  return m;
}

}  // namespace

std::string PropsText(int id) {
  if (const auto module = resources::current())
    if (auto text = module->string(id)) return *text;
  // An id that neither module holds yields an empty string.
  return OwnModule().string(id).value_or(std::string());
}

void ApplyPropsForm(const std::string& name, QWidget* window) {
  resources::readFormResource(name, &OwnModule(), window);
  const auto module = resources::current();
  // Skipped when the current module is the embedded one, so the same form is not read twice.
  if (module && module.get() != &OwnModule()) resources::readFormResource(name, module.get(), window);
}

}  // namespace tessary
