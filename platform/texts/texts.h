#pragma once
// Message texts looked up by id. A program that has a string table installs a
// provider (its current resource module); without one every lookup gives the
// built-in English text. Library code raises its errors through these ids, so
// that a language module translates them too.

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace texts {

// Ids of the texts that library code (streams, files, lists, conversions,
// registry) raises. They share the id space of the programs' string tables.
enum Id : int {
  StreamReadError = 65296,       // "Stream read error"
  StreamWriteError = 65297,      // "Stream write error"
  ListCapacityError = 65298,     // "List capacity out of bounds (%d)"
  ListIndexError = 65299,        // "List index out of bounds (%d)"
  FileOpenError = 65300,         // "Cannot open file \"%s\". %s"
  InvalidInteger = 65301,        // "'%s' is not a valid integer value"
  RegistryInvalidType = 65302,   // "Invalid data type for '%s'"
  RegistrySetFailed = 65303,     // "Failed to set data for '%s'"
  AncestorNotFound = 65304,      // "Ancestor for '%s' not found"
  FileCreateError = 65305,       // "Cannot create file \"%s\". %s"
  FileWriteError = 65306,        // "Cannot write file \"%s\". %s"
  FileReadError = 65307,         // "Cannot read file \"%s\". %s"
  NotRegularFile = 65308,        // "Not a regular file" (a reason for the file texts above)
  OldContentsKept = 65309,       // "Its old contents are kept in \"%s\"."
  OutOfMemoryReading = 65312,    // "Out of memory while reading file \"%s\"." (65310-65311: the form reader's)
  OldContentsPutBack = 65313,    // "The last save of \"%s\" was interrupted; its old contents were put back."
};

// Returns a text from the installed provider, or nothing.
using Provider = std::function<std::optional<std::string>(int id)>;
void setProvider(Provider provider);

// The text with this id: the provider's, else `fallback`.
std::string text(int id, std::string_view fallback);
// The built-in English text of the ids above (empty for other ids).
std::string_view builtin(int id);
// text(id, builtin(id)).
std::string text(int id);

// Fills %s and %d in order with the given arguments; %% is a percent sign.
std::string format(std::string_view pattern, std::initializer_list<std::string> args);

// An error whose message is a user-visible text.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Throws Error with text(id) formatted with args.
[[noreturn]] void raise(int id, std::initializer_list<std::string> args = {});

}  // namespace texts
