#include "platform/shell/keyfile.h"

namespace shell {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

}  // namespace

KeyFile KeyFile::parse(std::string_view text) {
  KeyFile f;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    f.lines_.emplace_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return f;
}

std::string KeyFile::text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out.push_back('\n');
  }
  return out;
}

std::vector<std::size_t> KeyFile::find(std::string_view section, std::string_view key, long* sectionEnd) const {
  bool inSection = false;
  std::vector<std::size_t> found;
  *sectionEnd = -1;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (auto s = sectionOf(lines_[i])) {
      inSection = *s == section;
      if (inSection) *sectionEnd = static_cast<long>(i) + 1;
      continue;
    }
    if (!inSection) continue;
    std::string_view l = trim(lines_[i]);
    if (!l.empty() && l.front() != '#') *sectionEnd = static_cast<long>(i) + 1;
    std::size_t eq = l.find('=');
    if (eq != std::string_view::npos && trim(l.substr(0, eq)) == key) found.push_back(i);
  }
  return found;
}

std::string_view KeyFile::valueAt(std::size_t index) const {
  std::string_view l = lines_[index];
  return trim(l.substr(l.find('=') + 1));
}

std::optional<std::string> KeyFile::get(std::string_view section, std::string_view key) const {
  long end = -1;
  const std::vector<std::size_t> at = find(section, key, &end);
  if (at.empty()) return std::nullopt;
  std::string value(valueAt(at.front()));
  for (std::size_t k = 1; k < at.size(); ++k) {
    std::string_view more = valueAt(at[k]);
    if (more.empty()) continue;
    if (!value.empty() && value.back() != ';') value.push_back(';');
    value += more;
  }
  return value;
}

void KeyFile::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  long end = -1;
  const std::vector<std::size_t> at = find(section, key, &end);
  if (!at.empty()) {
    lines_[at.front()] = line;
    for (std::size_t k = at.size() - 1; k > 0; --k) lines_.erase(lines_.begin() + static_cast<long>(at[k]));
  } else if (end >= 0) {
    lines_.insert(lines_.begin() + end, line);
  } else {
    if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
  }
}

void KeyFile::remove(std::string_view section, std::string_view key) {
  long end = -1;
  const std::vector<std::size_t> at = find(section, key, &end);
  for (auto i = at.rbegin(); i != at.rend(); ++i) lines_.erase(lines_.begin() + static_cast<long>(*i));
}

std::vector<std::string> splitList(std::string_view value) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= value.size()) {
    std::size_t sep = value.find(';', pos);
    if (sep == std::string_view::npos) sep = value.size();
    std::string_view item = trim(value.substr(pos, sep - pos));
    if (!item.empty()) out.emplace_back(item);
    pos = sep + 1;
  }
  return out;
}

}  // namespace shell
