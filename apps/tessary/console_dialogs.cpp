#include "apps/tessary/console_dialogs.h"

#include <algorithm>

namespace tessary {

using dialogs::Button;

Button ConsoleDialogs::message(const dialogs::Message& m) {
  if (m.kind == dialogs::Kind::Error) ++errors_;
  std::fprintf(out_, "tessary: %s%s%s\n", m.caption.c_str(), m.caption.empty() ? "" : ": ", m.text.c_str());
  std::fflush(out_);
  for (Button b : {Button::Ok, Button::Cancel, Button::No, Button::Abort})
    if (std::find(m.buttons.begin(), m.buttons.end(), b) != m.buttons.end()) return b;
  return m.buttons.empty() ? Button::Ok : m.buttons.front();
}

std::optional<std::string> ConsoleDialogs::input(const dialogs::InputRequest&) { return std::nullopt; }

std::optional<std::vector<std::string>> ConsoleDialogs::openFiles(const dialogs::FileRequest&) {
  return std::nullopt;
}

std::optional<std::string> ConsoleDialogs::saveFile(const dialogs::FileRequest&) { return std::nullopt; }

std::optional<std::string> ConsoleDialogs::chooseFolder(const std::string&, const std::string&) {
  return std::nullopt;
}

}  // namespace tessary
