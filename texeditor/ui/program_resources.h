#pragma once
// The compiled-in resource module of tessary (its string table and window
// descriptions, all in English).

#include <QString>
#include <memory>
#include <string>

#include "platform/resources/resource_module.h"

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

}  // namespace tessary
