#include "textedit/ui/program_resources.h"

#include <string_view>

#include "platform/resources/form_reader.h"
#include "platform/widgets/action_link.h"

extern const char quilletedit_resources[];
extern const unsigned long quilletedit_resources_size;

namespace quillet {

std::shared_ptr<const resources::Module> ProgramModule() {
  static std::shared_ptr<const resources::Module> m = std::make_shared<const resources::Module>(
      resources::Module::parse(std::string_view(quilletedit_resources, quilletedit_resources_size), "quilletedit"));
  return m;
}

void InstallProgramResources() {
  static bool done = false;
  if (done) return;
  done = true;
  resources::installProgramModule(ProgramModule());
  // A menu item or tool button with a caption of its own.
  resources::registerProperty("caption", [](QObject* o, const QString& v) {
    auto* link = qobject_cast<widgets::TActionLink*>(o);
    if (!link) return false;
    link->SetCaption(v);
    return true;
  });
}

std::string Text(TextId id) { return resources::text(static_cast<int>(id)); }

QString ResText(TextId id) { return QString::fromStdString(Text(id)); }

}  // namespace quillet
