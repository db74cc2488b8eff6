#pragma once
// Names whose characters were replaced on their way between file names
// (UTF-8) and texture names (the games' code page): collected while a
// command runs and told in one message when it is done, so that no name
// changes silently.

#include <string>
#include <vector>

namespace tessary {

class TReplacedNames {
 public:
  // `from` became `to`; both as the user reads them (UTF-8).
  void add(const std::string& from, const std::string& to);
  // Shows the one message, when any name was replaced.
  void report() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace tessary
