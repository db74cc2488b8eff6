// tessary: the texture-dictionary editor. Start-up: the application and its
// title, the windows in their order, the dictionary named on the command line
// (opened when the main window shows), then the message loop until the main
// window closes. A command-line switch runs without interaction: its messages
// go to standard error, and the program ends with the switch's exit status.

#include <QApplication>
#include <memory>
#include <string>

#include "apps/tessary/console_dialogs.h"
#include "platform/dialogs/qt_dialogs.h"
#include "platform/dxt/about_window.h"
#include "platform/widgets/guarded.h"
#include "texeditor/txd/command_line.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/about/twnd_vorn_about.h"
#include "texeditor/ui/application.h"
#include "texeditor/ui/twnd_progress.h"
#include "texeditor/ui/twnd_tessary.h"

namespace {

// The top-level handler: an error that escapes an event is shown in the
// error box and the program goes on.
class TessaryApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      widgets::showException(e);
    }
    return false;
  }
};

// Whether the first argument is a switch, so that the run has no user.
bool isswitchrun(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string first = argv[1];
  return txd::parseswitch(first, txd::fileexists(first)) != txd::CommandSwitch::None;
}

}  // namespace

int main(int argc, char** argv) {
  const bool switchrun = isswitchrun(argc, argv);
  // A switch run needs no screen: without one it draws nowhere.
  if (switchrun && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TessaryApplication app(argc, argv);
  dialogs::QtDialogs windowdialogs;
  tessary::ConsoleDialogs consoledialogs;
  if (switchrun)
    dialogs::setCurrent(&consoledialogs);
  else
    dialogs::setCurrent(&windowdialogs);
  tessary::InitApplication();
  // The DXT library's version window, shown by its about call.
  dxt::installAboutWindow();

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  int rc = 0;
  {
    // The windows in the program's order; the main window opens the file
    // named on the command line when it shows.
    auto wnd_tessary = std::make_unique<tessary::Twnd_tessary>(arguments);
    auto wnd_progress = std::make_unique<tessary::Twnd_progress>(wnd_tessary.get());
    auto wnd_vorn_about = std::make_unique<tessary::Twnd_vorn_about>(wnd_tessary.get());
    wnd_tessary->show();
    rc = QApplication::exec();
  }
  // An error shown during a switch run fails it, whatever else it did.
  if (switchrun && rc == 0 && consoledialogs.errors() > 0) rc = 1;
  dialogs::setCurrent(nullptr);
  return rc;
}
