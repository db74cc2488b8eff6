#include "textedit/ui/application.h"

#include <QApplication>
#include <QFile>

#include "textedit/ui/program_resources.h"

// The icon's resource lives in this static library; it must be registered
// before the first look-up.
static void initIconResource() { Q_INIT_RESOURCE(icons); }

namespace quillet {

namespace {
constexpr char kIconResource[] = ":/quilletedit/quilletedit.svg";
}  // namespace

QByteArray ProgramIconSvg() {
  initIconResource();
  QFile f(QString::fromLatin1(kIconResource));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QIcon ProgramIcon() {
  initIconResource();
  return QIcon(QString::fromLatin1(kIconResource));
}

void InitApplication() {
  // The title is the application name, not a display name: Qt appends a
  // display name to every window caption (" — Quillet Editor"), while a
  // caption should read as the program sets it. The name is also the window
  // class the desktop entry's StartupWMClass names, and the caption of boxes
  // that have none of their own.
  QApplication::setApplicationName(ResText(TextId::ProgramTitle));
  QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace quillet
