#include "tests/support/scripted_dialogs.h"

namespace dialogs {

std::vector<Message> ScriptedDialogs::messages() const {
  std::vector<Message> out;
  for (const Shown& s : shown_) {
    if (s.request == Request::Message) out.push_back(s.message);
  }
  return out;
}

std::vector<std::string> ScriptedDialogs::messageTexts() const {
  std::vector<std::string> out;
  for (const Shown& s : shown_) {
    if (s.request == Request::Message) out.push_back(s.message.text);
  }
  return out;
}

void ScriptedDialogs::clear() {
  answers_.clear();
  shown_.clear();
  problems_.clear();
}

template <class T>
T ScriptedDialogs::next(const std::string& description) {
  if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
    std::string why = answers_.empty() ? "no answer queued" : "the next queued answer is for another kind of dialog";
    problems_.push_back(description + " (" + why + ")");
    throw UnansweredDialog{problems_.back()};
  }
  T a = std::get<T>(answers_.front());
  answers_.pop_front();
  return a;
}

Button ScriptedDialogs::message(const Message& m) {
  shown_.push_back({Request::Message, m, {}, {}});
  if (okBoxes_ == OkBoxes::AnswerOk && m.buttons == std::vector<Button>{Button::Ok}) return Button::Ok;
  Button b = next<Button>("message box \"" + m.text + "\"");
  for (Button offered : m.buttons) {
    if (offered == b) return b;
  }
  problems_.push_back("message box \"" + m.text + "\" answered with a button it does not offer");
  throw UnansweredDialog{problems_.back()};
}

std::optional<std::string> ScriptedDialogs::input(const InputRequest& r) {
  shown_.push_back({Request::Input, {}, r, {}});
  return next<InputAnswer>("input box \"" + r.caption + "\": \"" + r.prompt + "\"").text;
}

std::optional<std::vector<std::string>> ScriptedDialogs::openFiles(const FileRequest& r) {
  shown_.push_back({Request::OpenFiles, {}, {}, r});
  return next<OpenAnswer>("open dialog \"" + r.caption + "\"").files;
}

std::optional<std::string> ScriptedDialogs::saveFile(const FileRequest& r) {
  shown_.push_back({Request::SaveFile, {}, {}, r});
  return next<SaveAnswer>("save dialog \"" + r.caption + "\"").file;
}

std::optional<std::string> ScriptedDialogs::chooseFolder(const std::string& caption, const std::string& initialDir) {
  FileRequest r;
  r.caption = caption;
  r.initialDir = initialDir;
  shown_.push_back({Request::ChooseFolder, {}, {}, r});
  return next<FolderAnswer>("folder dialog \"" + caption + "\"").folder;
}

}  // namespace dialogs
