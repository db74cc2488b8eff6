// File > Create and Restore GXT Association: ".gxt" under HKEY_CLASSES_ROOT
// names the file type "QuilletEdit.GXTFile", whose open command runs this
// program; the type ".gxt" named before is kept as "OldAssoc" so that it can
// be given back.

#include <QApplication>
#include <QFileInfo>

#include "platform/dialogs/dialogs.h"
#include "platform/registry/registry.h"
#include "platform/resources/resource_module.h"
#include "platform/shell/association.h"
#include "textedit/ui/application.h"
#include "textedit/ui/language.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/settings.h"
#include "textedit/ui/tfrm_quillet.h"

namespace quillet {
namespace {

constexpr char kFileType[] = "QuilletEdit.GXTFile";

}  // namespace

void TfrmQuillet::actFileAssociateExecute() {
  using registry::Registry;
  using registry::Root;
  const std::string program = ProgramFilePath().toStdString();
  Registry reg(Root::ClassesRoot);
  if (!reg.openKey(".gxt", true)) return;
  std::string old = reg.readString("");
  reg.writeString("", kFileType);
  reg.closeKey();

  Registry user(Root::CurrentUser);
  if (user.openKey(kProgramKey, true)) {
    user.writeString("OldAssoc", old);
    user.closeKey();
  }

  if (reg.openKey(kFileType, true)) {
    reg.writeString("", Text(TextId::FileTypeDescription));
    reg.closeKey();
    if (reg.openKey(std::string(kFileType) + "\\DefaultIcon", true)) {
      reg.writeString("", "\"" + program + "\",0");
      reg.closeKey();
    }
    if (reg.openKey(std::string(kFileType) + "\\shell\\open\\command", true)) {
      reg.writeString("", "\"" + program + "\" \"%1\"");
      reg.closeKey();
    }
  }
  // The desktop shows the entry under the program's title and finds its icon
  // by the program file's name, as the DefaultIcon value names the program.
  shell::describeProgram(program, QApplication::applicationName().toStdString());
  const QByteArray svg = ProgramIconSvg();
  shell::installIcon(QFileInfo(ProgramFilePath()).fileName().toStdString(), std::string_view(svg.constData(), svg.size()));
  shell::notifyAssociationsChanged();
}

void TfrmQuillet::actRestoreAssociationExecute() {
  using registry::Registry;
  using registry::Root;
  std::string old;
  Registry user(Root::CurrentUser);
  if (user.openKey(kProgramKey, false)) old = user.readString("OldAssoc");
  if (old.empty()) {
    dialogs::current().plain(Text(TextId::NothingToRestore));
    return;
  }
  Registry reg(Root::ClassesRoot);
  if (!reg.openKey(".gxt", true)) return;
  reg.writeString("", old);
  reg.closeKey();
  shell::notifyAssociationsChanged();
}

}  // namespace quillet
