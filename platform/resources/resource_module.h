#pragma once
// A resource module: a string table (id -> text) and window descriptions that
// set properties of the components a window already has, found by name. The
// program's own module is compiled in; a language module is the same text
// read from a file. Qt-free; applying a description to a window is in
// form_reader.h. The text format is described in README.md.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// One "object.property = value" line of a window description. `object` is a
// component name, or a path of names separated by '/' for a component inside
// another one; the window's own name stands for the window.
struct Assignment {
  std::string object;
  std::string property;
  std::string value;
  int line = 0;
};

struct FormDescription {
  std::string name;  // the window class it describes, e.g. "TfrmQuillet"
  std::vector<Assignment> assignments;  // in the order written
};

// A module text that breaks the format.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Module {
 public:
  // Parses a module text (UTF-8). Several texts may be concatenated; a later
  // string of the same id or a later description of the same window adds to
  // and overrides the earlier one. Throws FormatError naming `origin` and the
  // line.
  static Module parse(std::string_view text, const std::string& origin = "resource module");

  std::optional<std::string> string(int id) const;
  const FormDescription* form(const std::string& name) const;

  const std::map<int, std::string>& strings() const { return strings_; }
  const std::map<std::string, FormDescription>& forms() const { return forms_; }

 private:
  std::map<int, std::string> strings_;
  std::map<std::string, FormDescription> forms_;
};

// The current resource module of the program: every text and description is
// looked up in it when it is needed. Nothing is current until a program sets
// its own module.
std::shared_ptr<const Module> current();
void setCurrent(std::shared_ptr<const Module> module);

// The program's own, compiled-in module, which a switch back to the built-in
// texts makes current again.
std::shared_ptr<const Module> programModule();
void setProgramModule(std::shared_ptr<const Module> module);

// The text `id` of the current module; else the library's built-in English
// text of that id (texts::builtin), else an empty string.
std::string text(int id);

// Makes the texts of library errors (texts::raise) come from the current
// module, falling back to their built-in English texts.
void installTextProvider();

// Everything a program does once with its own compiled-in module: it becomes
// the program module, current unless another is already, and the source of
// the library error texts.
void installProgramModule(std::shared_ptr<const Module> module);

}  // namespace resources
