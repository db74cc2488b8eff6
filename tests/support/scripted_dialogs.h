#pragma once
// Dialogs for tests, benchmarks and fuzz harnesses: every dialog shown is
// recorded with its caption, text, kind and buttons, and answered from a queue
// filled beforehand. A dialog with no matching answer queued throws at once, so
// a test fails with a clear message instead of hanging on a window nobody can
// see. Code whose only dialogs are reports (boxes with just an OK button) can
// have those answered with OK instead of queueing an answer for each.

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace dialogs {

// Thrown for a dialog that has no matching queued answer. Deliberately not a
// std::exception, so that handlers which report failures in an error box do
// not swallow it; the text is kept in ScriptedDialogs::problems() as well.
struct UnansweredDialog {
  std::string what;
};

class ScriptedDialogs : public Dialogs {
 public:
  enum class Request { Message, Input, OpenFiles, SaveFile, ChooseFolder };

  // One dialog as it was shown. Only the part that belongs to its request is set.
  struct Shown {
    Request request;
    Message message;     // Message
    InputRequest input;  // Input
    FileRequest file;    // OpenFiles, SaveFile; ChooseFolder uses caption and initialDir
  };

  // What a message box that offers only OK gets: the next queued answer, or OK
  // at once (it is still recorded).
  enum class OkBoxes { Scripted, AnswerOk };

  explicit ScriptedDialogs(OkBoxes okBoxes = OkBoxes::Scripted) : okBoxes_(okBoxes) {}
  // Installs itself as the current dialogs and puts back the previous ones.
  struct Installed;

  // Answers, used in order; each must match the kind of the next dialog.
  void answer(Button b) { answers_.push_back(b); }
  void answerInput(std::optional<std::string> text) { answers_.push_back(InputAnswer{std::move(text)}); }
  void answerOpen(std::optional<std::vector<std::string>> files) { answers_.push_back(OpenAnswer{std::move(files)}); }
  void answerSave(std::optional<std::string> file) { answers_.push_back(SaveAnswer{std::move(file)}); }
  void answerFolder(std::optional<std::string> folder) { answers_.push_back(FolderAnswer{std::move(folder)}); }

  const std::vector<Shown>& shown() const { return shown_; }
  // The message boxes shown, in order.
  std::vector<Message> messages() const;
  // The texts of the message boxes shown, in order.
  std::vector<std::string> messageTexts() const;
  std::size_t pending() const { return answers_.size(); }
  // Descriptions of the dialogs that found no matching answer.
  const std::vector<std::string>& problems() const { return problems_; }
  void clear();

  Button message(const Message& m) override;
  std::optional<std::string> input(const InputRequest& r) override;
  std::optional<std::vector<std::string>> openFiles(const FileRequest& r) override;
  std::optional<std::string> saveFile(const FileRequest& r) override;
  std::optional<std::string> chooseFolder(const std::string& caption, const std::string& initialDir) override;

 private:
  struct InputAnswer { std::optional<std::string> text; };
  struct OpenAnswer { std::optional<std::vector<std::string>> files; };
  struct SaveAnswer { std::optional<std::string> file; };
  struct FolderAnswer { std::optional<std::string> folder; };
  using Answer = std::variant<Button, InputAnswer, OpenAnswer, SaveAnswer, FolderAnswer>;

  template <class T>
  T next(const std::string& description);

  OkBoxes okBoxes_;
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
  std::vector<std::string> problems_;
};

// RAII installation for a test's scope.
struct ScriptedDialogs::Installed {
  explicit Installed(ScriptedDialogs& d) : previous(&current()) { setCurrent(&d); }
  ~Installed() { setCurrent(previous); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
  Dialogs* previous;
};

// Scripted dialogs that answer OK-only boxes with OK, installed for their own
// lifetime: for code whose only dialogs are reports.
class InstalledOkDialogs : public ScriptedDialogs {
 public:
  InstalledOkDialogs() : ScriptedDialogs(OkBoxes::AnswerOk), installed_(*this) {}

 private:
  Installed installed_;
};

}  // namespace dialogs
