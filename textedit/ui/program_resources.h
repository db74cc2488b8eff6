#pragma once
// The compiled-in resource module of quilletedit (its string table and window
// descriptions, all in English).

#include <QString>
#include <memory>
#include <string>

#include "platform/resources/resource_module.h"
#include "textedit/ui/text_ids.h"

namespace quillet {

// The program's own module, parsed once.
std::shared_ptr<const resources::Module> ProgramModule();

// Makes the program's module the program module and, when no module is
// current yet, the current one; library errors then take their texts from
// the current module. Idempotent.
void InstallProgramResources();

// The text `id` of the current module, as a QString and in UTF-8.
QString ResText(TextId id);
std::string Text(TextId id);

}  // namespace quillet
