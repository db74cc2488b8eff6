#include "texeditor/ui/about/tessary_association.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/registry/registry.h"
#include "platform/shell/association.h"
#include "platform/texts/texts.h"

namespace tessary {
namespace {

using registry::Registry;
using registry::Root;

constexpr int kDocumentIconGroup = 1;  // after the program's own icon, group 0

// What a file manager shows as the type of the files; the file type's key
// itself holds no description.
constexpr char kFileTypeComment[] = "RenderWare texture dictionary";

// The name the program's icons are installed under: its file's stem.
std::string programName(const std::string& program) { return std::filesystem::path(program).stem().string(); }

std::string commandKey(const std::string& extension) { return "\\" + extension + "file\\Shell\\Default\\command"; }

// Sets the default value of `key`, creating the key when it is missing.
void setDefault(const std::string& key, const std::string& value) {
  Registry reg(Root::ClassesRoot);
  if (!reg.openKey(key, true)) texts::raise(texts::RegistrySetFailed, {key.substr(1)});
  reg.writeString("", value);
}

QByteArray resourceBytes(const char* path) {
  QFile f(QString::fromLatin1(path));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing icon resource ") + path);
  return f.readAll();
}

}  // namespace

std::string associationCommand(const std::string& program) { return "\"" + program + "\" \"%1\""; }

bool associatedWith(const std::string& extension, const std::string& program) {
  Registry reg(Root::ClassesRoot);
  if (!reg.openKey(commandKey(extension), false)) return false;
  try {
    return reg.readString("") == associationCommand(program);
  } catch (const texts::Error&) {
    return false;  // a value of another type is no command of ours
  }
}

void writeAssociation(const std::string& extension, const std::string& description, const std::string& program) {
  const std::string type = extension + "file";
  setDefault("\\." + extension, type);
  setDefault("\\" + extension, description);
  setDefault("\\" + type + "\\DefaultIcon", program + "," + std::to_string(kDocumentIconGroup));
  setDefault("\\" + type + "\\Shell", "Default");
  setDefault("\\" + type + "\\Shell\\Default", "Open");
  setDefault(commandKey(extension), associationCommand(program));
  installProgramIcons(program);
  // The desktop entry carries the program's title (the application name, as
  // on its windows) and the type's comment.
  shell::describeProgram(program, QCoreApplication::applicationName().toStdString());
  shell::describeFileType(type, kFileTypeComment);
  shell::notifyAssociationsChanged();
}

void removeAssociation(const std::string& extension, const std::string& program) {
  Registry reg(Root::ClassesRoot);
  reg.deleteKey("\\." + extension);
  reg.deleteKey("\\" + extension);
  if (reg.openKey(commandKey(extension), false)) {
    reg.writeString("", "");
    reg.closeKey();
  }
  shell::notifyAssociationsChanged();
  // The desktop has taken back what it published; the icons go too unless
  // an entry still published (another extension of this program) uses them.
  const std::string name = programName(program);
  shell::removeThemeIconIfUnused("apps", shell::programIconName(name, 0));
  shell::removeThemeIconIfUnused("mimetypes", shell::programIconName(name, kDocumentIconGroup));
}

void installProgramIcons(const std::string& program) {
  try {
    const std::string name = programName(program);
    QByteArray app = resourceBytes(":/tessary-about/tessary.svg");
    QByteArray doc = resourceBytes(":/tessary-about/tessary-document.svg");
    shell::installThemeIcon("apps", shell::programIconName(name, 0), app.toStdString());
    shell::installThemeIcon("mimetypes", shell::programIconName(name, kDocumentIconGroup), doc.toStdString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessary: installing the icons failed: %s\n", e.what());
  }
}

}  // namespace tessary
