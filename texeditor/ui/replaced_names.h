#pragma once
// Names whose characters were replaced on their way between file names
// (UTF-8) and texture names (the games' code page): collected while a
// command runs and told in one message when it is done, so that no name
// changes silently.

#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// A name (UTF-8) as a message shows it: each control character, which a
// message box would show as nothing or a terminal would act on, and each
// byte that is no UTF-8, written as \xNN ("a\x01b"); the rest as it is.
std::string readablename(std::string_view name);

class TReplacedNames {
 public:
  // `from` became `to`; both as the user reads them (UTF-8), their control
  // characters written escaped.
  void add(const std::string& from, const std::string& to);
  // Shows the one message, when any name was replaced.
  void report() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace tessary
