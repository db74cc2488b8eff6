/*
 * Turns module text into a table of strings by id and a list of property assignments for each
 * named window, and keeps two process-wide module pointers: the current one and the program's own.
 * Module::parse reads one line at a time, remembering the active section and, inside a form
 * section, the FormDescription being filled. Quoted values go through parseValue. Text lookups try
 * the current module first and fall back to texts::builtin. installProgramModule stores the
 * program module, makes it current only when nothing is current yet, and registers the text
 * provider.
 */
#include "platform/resources/resource_module.h"

#include <charconv>
#include <utility>

#include "platform/texts/texts.h"

namespace resources {
namespace {

std::string_view trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  // e is the index of the last non-blank character, so "  ab " gives b=2, e=3 and a substring of
  // length 2.
  return s.substr(b, e - b + 1);
}

[[noreturn]] void fail(const std::string& origin, int line, const std::string& what) {
  throw FormatError(origin + ", line " + std::to_string(line) + ": " + what);
}

// A value is taken as written, or, between double quotes, with the escapes
// \" \\ \n \t (so that it may hold leading or trailing blanks).
std::string parseValue(std::string_view raw, const std::string& origin, int line) {
  std::string_view v = trim(raw);
  if (v.empty() || v.front() != '"') return std::string(v);
  // A lone '"' has size 1 and fails here, because its opening and closing quote would be the same
  // character.
  if (v.size() < 2 || v.back() != '"') fail(origin, line, "unterminated quoted value");
  v = v.substr(1, v.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // The pre-increment moves to the escape letter; reaching the end means the backslash was the
    // last character inside the quotes.
    if (++i == v.size()) fail(origin, line, "backslash at the end of a quoted value");
    switch (v[i]) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      default: fail(origin, line, std::string("unknown escape \\") + v[i]);
    }
  }
  return out;
}

std::shared_ptr<const Module>& currentSlot() {
  // This function-local static starts empty and stays empty until setCurrent is called.
  static std::shared_ptr<const Module> m;
  return m;
}

}  // namespace

Module Module::parse(std::string_view text, const std::string& origin) {
  Module m;
  enum class Section { None, Strings, Form } section = Section::None;
  FormDescription* form = nullptr;
  int lineNo = 0;
  std::size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // a byte-order mark
  // Using <= lets a last line with no trailing '\n' be read. Text ending in '\n', or empty text,
  // produces one extra empty line, which is skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;

    if (line.front() == '[') {
      if (line.back() != ']') fail(origin, lineNo, "section header without ']'");
      std::string_view head = trim(line.substr(1, line.size() - 2));
      if (head == "strings") {
        section = Section::Strings;
      } else if (head.substr(0, 5) == "form " && !trim(head.substr(5)).empty()) {
        std::string name(trim(head.substr(5)));
        // operator[] reuses an existing entry, so a second [form X] appends to X's assignments.
        // The pointer stays valid because std::map insertions do not move existing elements.
        form = &m.forms_[name];
        form->name = name;
        section = Section::Form;
      } else {
        fail(origin, lineNo, "unknown section [" + std::string(head) + "]");
      }
      continue;
    }

    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) fail(origin, lineNo, "line without '='");
    std::string_view key = trim(line.substr(0, eq));
    std::string value = parseValue(line.substr(eq + 1), origin, lineNo);

    switch (section) {
      case Section::None:
        // fail never returns, so this case cannot fall through into Strings.
        fail(origin, lineNo, "assignment before the first section");
      case Section::Strings: {
        int id = 0;
        auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        // from_chars rejects an empty key, a leading '+', and a number too large for int. The
        // end-pointer check rejects trailing text such as "12a".
        if (ec != std::errc() || p != key.data() + key.size()) fail(origin, lineNo, "string id is not a number");
        m.strings_[id] = std::move(value);
        break;
      }
      case Section::Form: {
        std::size_t dot = key.find('.');
        // The split is at the first dot, so "a.b.c" gives object "a" and property "b.c".
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size()) {
          fail(origin, lineNo, "expected object.property");
        }
        form->assignments.push_back(
            {std::string(key.substr(0, dot)), std::string(key.substr(dot + 1)), std::move(value), lineNo});
        break;
      }
    }
  }
  return m;
}

std::optional<std::string> Module::string(int id) const {
  auto it = strings_.find(id);
  if (it == strings_.end()) return std::nullopt;
  return it->second;
}

const FormDescription* Module::form(const std::string& name) const {
  auto it = forms_.find(name);
  return it == forms_.end() ? nullptr : &it->second;
}

static std::shared_ptr<const Module>& programSlot() {
  static std::shared_ptr<const Module> m;
  return m;
}

std::shared_ptr<const Module> current() { return currentSlot(); }
void setCurrent(std::shared_ptr<const Module> module) { currentSlot() = std::move(module); }
std::shared_ptr<const Module> programModule() { return programSlot(); }
void setProgramModule(std::shared_ptr<const Module> module) { programSlot() = std::move(module); }

std::string text(int id) {
  if (auto m = current()) {
    // An id present in the module with an empty text returns that empty text, not the built-in
    // one.
    if (auto s = m->string(id)) return *s;
  }
  return std::string(texts::builtin(id));
}

void installTextProvider() {
  texts::setProvider([](int id) -> std::optional<std::string> {
    if (auto m = current()) return m->string(id);
    return std::nullopt;
  });
}

void installProgramModule(std::shared_ptr<const Module> module) {
  setProgramModule(module);
  // The module was copied into the program slot, so moving it here still leaves both slots holding
  // it.
  if (!current()) setCurrent(std::move(module));
  installTextProvider();
}

}  // namespace resources
