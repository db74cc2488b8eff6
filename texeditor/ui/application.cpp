/*
 * Installs the program's resources and pictures, then names the application after the title text
 * and gives it the icon from a Qt resource.
 */
#include "texeditor/ui/application.h"

#include <QApplication>
#include <QIcon>

#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/program_pictures.h"

namespace tessary {

void InitApplication() {
  InstallProgramResources();
  InstallProgramPictures();
  QApplication::setApplicationName(ResText(TextTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessary/tessary.svg")));
}

}  // namespace tessary
