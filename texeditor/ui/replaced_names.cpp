#include "texeditor/ui/replaced_names.h"

#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"

namespace tessary {

void TReplacedNames::add(const std::string& from, const std::string& to) {
  lines_.push_back(texts::format(ResString(TextNameReplacedLine), {from, to}));
}

void TReplacedNames::report() const {
  if (lines_.empty()) return;
  std::string list;
  for (const std::string& line : lines_) list += "\n" + line;
  dialogs::current().info(texts::format(ResString(TextNamesReplaced), {list}));
}

}  // namespace tessary
