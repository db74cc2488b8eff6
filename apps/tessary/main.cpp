// tessary: the texture-dictionary editor. Start-up: the application and its
// title, the windows in their order, the dictionary named on the command line
// (opened when the main window shows), then the message loop until the main
// window closes.

#include <QApplication>
#include <QIcon>
#include <memory>

#include "platform/dialogs/qt_dialogs.h"
#include "platform/dxt/about_window.h"
#include "platform/widgets/guarded.h"
#include "texeditor/ui/about/twnd_vorn_about.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/program_pictures.h"
#include "texeditor/ui/module/text_ids.h"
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

}  // namespace

int main(int argc, char** argv) {
  TessaryApplication app(argc, argv);
  dialogs::QtDialogs dialogs;
  dialogs::setCurrent(&dialogs);
  tessary::InstallProgramResources();
  tessary::InstallProgramPictures();
  QApplication::setApplicationName(QStringLiteral("tessary"));
  QApplication::setApplicationDisplayName(tessary::ResText(tessary::TextTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessary/tessary.svg")));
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
  dialogs::setCurrent(nullptr);
  return rc;
}
