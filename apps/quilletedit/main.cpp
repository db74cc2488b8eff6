// quilletedit: the GXT text-table editor. Start-up: the application and its
// title, the splash while the main window is created (settings, language and
// the file named on the command line load behind it), then the message loop.

#include <QApplication>
#include <memory>
#include <string>

#include "platform/dialogs/qt_dialogs.h"
#include "platform/stream/file_io.h"
#include "platform/widgets/display_start.h"
#include "textedit/ui/application.h"
#include "textedit/ui/language.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/tfrm_about.h"
#include "textedit/ui/tfrm_quillet.h"

int main(int argc, char** argv) {
  // Without a display that can be reached, one plain line and status 1
  // instead of the platform plugin's abort.
  widgets::TDisplayStart display("quilletedit");
  QApplication app(argc, argv);
  display.started();
  dialogs::QtDialogs dialogs;
  dialogs::setCurrent(&dialogs);
  // A save in place that a kill interrupted, put back when its file is
  // read or saved again, is told the way every other message is.
  stream::setSaveNotice([](const std::string& message) { dialogs::current().info(message); });
  // The user's language module, when there is one, before the first text.
  quillet::SelectStartupLanguageModule();
  quillet::InitApplication();

  std::optional<QString> file;
  QStringList args = QApplication::arguments();
  if (args.size() > 1) file = args.at(1);

  std::unique_ptr<quillet::TfrmQuillet> main;
  {
    auto splash = std::make_unique<quillet::TfrmAbout>();
    splash->SetSplash(true);
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    main = std::make_unique<quillet::TfrmQuillet>(file);
  }  // the splash is freed here, also when creating the main window failed
  main->show();
  int rc = QApplication::exec();
  main.reset();
  dialogs::setCurrent(nullptr);
  return rc;
}
