#pragma once
// The compiled-in resource module of tessary: its one string table and the
// descriptions of all its windows, in English, as a language module carries
// them.

#include <QString>
#include <memory>
#include <string>

#include "platform/resources/resource_module.h"

class QWidget;

namespace tessary {

// The program's own module, parsed once.
std::shared_ptr<const resources::Module> ProgramModule();

// Makes the program's module the program module and, when no module is
// current yet, the current one; library errors then take their texts from
// the current module. Idempotent.
void InstallProgramResources();

// The text `id` of the current module.
QString ResText(int id);
std::string ResString(int id);

// Applies the current module's description `name` to `window`.
void ApplyForm(const std::string& name, QWidget* window);

}  // namespace tessary
