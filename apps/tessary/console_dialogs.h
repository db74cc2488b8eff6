#pragma once
// The dialogs of a switch run, which has nobody to answer them: every
// message goes to standard error and is answered at once (OK where offered,
// else the answer that changes nothing: Cancel, No or Abort), and the file,
// folder and input dialogs are cancelled. Error boxes are counted, so that
// the run cannot end as a success after one.

#include <cstdio>

#include "platform/dialogs/dialogs.h"

namespace tessary {

class ConsoleDialogs final : public dialogs::Dialogs {
 public:
  explicit ConsoleDialogs(std::FILE* out = stderr) : out_(out) {}

  dialogs::Button message(const dialogs::Message& m) override;
  std::optional<std::string> input(const dialogs::InputRequest& r) override;
  std::optional<std::vector<std::string>> openFiles(const dialogs::FileRequest& r) override;
  std::optional<std::string> saveFile(const dialogs::FileRequest& r) override;
  std::optional<std::string> chooseFolder(const std::string& caption, const std::string& initialDir) override;

  int errors() const { return errors_; }

 private:
  std::FILE* out_;
  int errors_ = 0;
};

}  // namespace tessary
