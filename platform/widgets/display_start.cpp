#include "platform/widgets/display_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace widgets {
namespace {

struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

struct StartState {
  std::mutex lock;
  std::string program, hint;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
  bool active = false;
};

StartState& state() {
  static StartState s;
  return s;
}

// Why no display could be used, from the variables Qt reads.
std::string reason() {
  const QByteArray x11 = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (!x11.isEmpty()) return "cannot connect to DISPLAY \"" + x11.toStdString() + "\"";
  if (!wayland.isEmpty()) return "cannot connect to WAYLAND_DISPLAY \"" + wayland.toStdString() + "\"";
  return "DISPLAY is not set";
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  StartState& s = state();
  std::lock_guard guard(s.lock);
  if (type == QtFatalMsg) {
    // The platform plugin could not start: Qt would abort next. Its notes
    // (the plugin, the connection it tried) are for developers.
    const std::string line = s.program + ": no display to show the editor on (" + reason() + ")" + s.hint + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  s.held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}

}  // namespace

TDisplayStart::TDisplayStart(const char* program, const char* hint) {
  StartState& s = state();
  std::lock_guard guard(s.lock);
  s.program = program;
  s.hint = hint;
  s.held.clear();
  s.active = true;
  s.previous = qInstallMessageHandler(holdMessage);
}

TDisplayStart::~TDisplayStart() { started(); }

void TDisplayStart::started() {
  StartState& s = state();
  std::vector<HeldMessage> held;
  {
    std::lock_guard guard(s.lock);
    if (!s.active) return;
    s.active = false;
    qInstallMessageHandler(s.previous);
    held.swap(s.held);
  }
  for (const HeldMessage& m : held) {
    const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                     m.function.empty() ? nullptr : m.function.c_str(),
                                     m.category.empty() ? nullptr : m.category.c_str());
    qt_message_output(m.type, context, m.text);
  }
}

}  // namespace widgets
