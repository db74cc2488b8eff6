// tessary: the texture-dictionary editor. Start-up: the application and its
// title, the windows in their order, the dictionary named on the command line
// (opened when the main window shows), then the message loop until the main
// window closes. A command-line switch runs without interaction and without
// a window: its messages go to standard error, and the program ends with the
// switch's exit status. "--help" and "--version" print and end before any of
// that.

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "apps/tessary/console_dialogs.h"
#include "platform/dialogs/qt_dialogs.h"
#include "platform/dxt/about_window.h"
#include "platform/stream/file_io.h"
#include "platform/widgets/display_start.h"
#include "platform/widgets/guarded.h"
#include "texeditor/txd/command_line.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/about/tessary_version.h"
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

// What Qt itself says while a switch run starts and works: notes on the
// platform plugin and its defaults that are no concern of the run (its
// windows are never shown). Anything else goes on to Qt's own handler.
QtMessageHandler qthandler = nullptr;

bool isqtnoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) return false;
  if (context.category && std::string_view(context.category).starts_with("qt.")) return true;
  return text.startsWith(QLatin1String("QStandardPaths: ")) ||
         text.startsWith(QLatin1String("This plugin does not support "));
}

void switchrunmessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (isqtnoise(type, context, text)) return;
  if (qthandler) qthandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  // Help, the version and unknown options need no window and no display:
  // they are answered before Qt starts.
  if (argc >= 2) {
    const std::string first = argv[1];
    switch (txd::parseinforequest(first, txd::fileexists(first))) {
      case txd::InfoRequest::Help:
        std::fputs(txd::usagetext().c_str(), stdout);
        return 0;
      case txd::InfoRequest::Version:
        std::printf("%s\n", tessary::versionline().c_str());
        return 0;
      case txd::InfoRequest::UnknownOption:
        std::fprintf(stderr, "tessary: unknown option \"%s\"\n%s", first.c_str(), txd::usagetext().c_str());
        return 2;
      case txd::InfoRequest::None: break;
    }
  }
  const bool switchrun = isswitchrun(argc, argv);
  if (switchrun) {
    // A switch run shows no window, so it needs no screen: it never
    // connects to one, and Qt's notes about that stay unsaid.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qthandler = qInstallMessageHandler(switchrunmessages);
  }
  // The editor's window needs a display; without one that can be reached,
  // say so plainly instead of letting the platform plugin abort the program.
  widgets::TDisplayStart display("tessary", "; tessary --help lists the switches that run without one");
  TessaryApplication app(argc, argv);
  display.started();
  dialogs::QtDialogs windowdialogs;
  tessary::ConsoleDialogs consoledialogs;
  if (switchrun)
    dialogs::setCurrent(&consoledialogs);
  else
    dialogs::setCurrent(&windowdialogs);
  // A save in place that a kill interrupted, put back when its file is
  // read or saved again, is told the way every other message is.
  stream::setSaveNotice([](const std::string& message) { dialogs::current().info(message); });
  tessary::InitApplication();
  // The DXT library's version window, shown by its about call.
  dxt::installAboutWindow();

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  int rc = 0;
  {
    // The windows in the program's order; the main window opens the file
    // named on the command line when it shows. A switch run shows none of
    // them, not even the progress window: it works unseen and ends.
    auto wnd_tessary = std::make_unique<tessary::Twnd_tessary>(arguments);
    std::unique_ptr<tessary::Twnd_progress> wnd_progress;
    if (!switchrun) wnd_progress = std::make_unique<tessary::Twnd_progress>(wnd_tessary.get());
    auto wnd_vorn_about = std::make_unique<tessary::Twnd_vorn_about>(wnd_tessary.get());
    if (switchrun)
      wnd_tessary->RunCommandLine();
    else
      wnd_tessary->show();
    rc = QApplication::exec();
  }
  // An error shown during a switch run fails it, whatever else it did.
  if (switchrun && rc == 0 && consoledialogs.errors() > 0) rc = 1;
  dialogs::setCurrent(nullptr);
  return rc;
}
