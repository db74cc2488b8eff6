#pragma once
// A freedesktop key file (mimeapps.list, desktop entries) edited in place:
// lines the edit does not touch, comments included, stay as they were.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class KeyFile {
 public:
  static KeyFile parse(std::string_view text);
  std::string text() const;

  // A key may be written more than once (against the freedesktop rule, but
  // such files exist); every line of it counts, in every copy of the section.

  // The raw value of `key` in `section`, nothing when absent. A key on
  // several lines gives their values joined as one ';'-separated list.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Replaces the value on the key's first line and drops its other lines, or
  // adds the key at the end of the section (adding the section at the end of
  // the file when it is missing).
  void set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key.
  void remove(std::string_view section, std::string_view key);

 private:
  // The line indexes of the key, in file order; `sectionEnd` receives the
  // index after the section's last line, or -1 when the section is missing.
  std::vector<std::size_t> find(std::string_view section, std::string_view key, long* sectionEnd) const;
  // The value of the key line at `index`.
  std::string_view valueAt(std::size_t index) const;

  std::vector<std::string> lines_;
};

// The entries of a ';'-separated list value, empty entries left out.
std::vector<std::string> splitList(std::string_view value);

}  // namespace shell
