#include "textedit/ui/names_ini.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/codepage/codepage.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "textedit/ui/text_lines.h"

namespace quillet {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Section names and keys are compared after upper-casing with the code page.
std::string fold(std::string_view s) { return codepage::toUpper(s); }

}  // namespace

TNamesIni::TNamesIni(std::string fileName) : FFileName(std::move(fileName)) {
  std::error_code ec;
  if (!FFileName.empty() && std::filesystem::exists(FFileName, ec)) {
    std::vector<std::uint8_t> bytes = stream::readFile(FFileName);
    FDiskBytes.emplace(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    FUnreadable = !SetText(*FDiskBytes);
    FOnDisk = GetText();
  }
}

bool TNamesIni::SetText(std::string_view text) {
  FSections.clear();
  FSectionIndex.clear();
  FFirstBadKey.reset();
  // Editors that save UTF-8 put a byte-order mark in front of the first line.
  FByteOrderMark = text.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  if (FByteOrderMark) text.remove_prefix(kUtf8Bom.size());
  bool namesFormat = true;
  TSection* current = nullptr;
  int lineNumber = 0;
  for (const std::string& raw : SplitLines(text)) {
    ++lineNumber;
    std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string_view name = TrimBlanks(line.substr(1, line.size() - 2));
      current = FindSection(name);
      if (!current) current = &AddSection(name);  // a repeated section adds to the first
      continue;
    }
    if (!current) {  // lines before the first section are dropped
      namesFormat = false;
      continue;
    }
    // A line without "=" is kept whole as a key, so a later conversion names it.
    std::size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? line : TrimBlanks(line.substr(0, eq));
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(eq + 1));
    if (!FFirstBadKey && !KeyHash(key)) FFirstBadKey = TBadKey{lineNumber, std::string(key)};
    std::string folded = fold(key);
    if (current->index.count(folded)) continue;  // the first of repeated keys counts
    current->keys.push_back({std::string(key), std::string(value)});
    current->index.emplace(std::move(folded), std::prev(current->keys.end()));
  }
  return namesFormat;
}

std::string TNamesIni::GetText() const {
  std::string out;
  for (const TSection& s : FSections) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const TKey& k : s.keys) {
      out += k.key;
      out += '=';
      out += k.value;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

bool TNamesIni::UpdateFile() {
  if (FUnreadable || FFirstBadKey) return true;
  std::string text = GetText();
  if (FOnDisk == text) return true;
  if (!StillTheFileRead()) {
    FUnreadable = true;
    return false;
  }
  std::string bytes = FByteOrderMark ? std::string(kUtf8Bom) + text : text;
  stream::writeFileAtomic(FFileName, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                          stream::ProtectedTarget::Refuse);
  FOnDisk = std::move(text);
  FDiskBytes = std::move(bytes);
  return true;
}

bool TNamesIni::StillTheFileRead() const {
  std::error_code ec;
  const bool exists = std::filesystem::exists(FFileName, ec);
  if (ec) return false;
  // A file that is gone loses nothing when it is written anew; one that came
  // since is someone else's.
  if (!exists) return true;
  if (!FDiskBytes) return false;
  const std::uintmax_t size = std::filesystem::file_size(FFileName, ec);
  if (ec || size != FDiskBytes->size()) return false;
  std::vector<std::uint8_t> now = stream::readFile(FFileName, FDiskBytes->size());
  return std::equal(now.begin(), now.end(), FDiskBytes->begin(), FDiskBytes->end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

std::vector<std::string> TNamesIni::ReadSections() const {
  std::vector<std::string> out;
  out.reserve(FSections.size());
  for (const TSection& s : FSections) out.push_back(s.name);
  return out;
}

std::vector<std::string> TNamesIni::ReadSection(std::string_view section) const {
  std::vector<std::string> out;
  if (const TSection* s = FindSection(section)) {
    out.reserve(s->keys.size());
    for (const TKey& k : s->keys) out.push_back(k.key);
  }
  return out;
}

bool TNamesIni::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

std::optional<std::string> TNamesIni::ReadString(std::string_view section, std::string_view key) const {
  const TSection* s = FindSection(section);
  if (!s) return std::nullopt;
  auto it = s->index.find(fold(key));
  if (it == s->index.end()) return std::nullopt;
  return it->second->value;
}

void TNamesIni::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  TSection* s = FindSection(section);
  if (!s) s = &AddSection(section);
  std::string folded = fold(key);
  auto it = s->index.find(folded);
  if (it != s->index.end()) {
    it->second->key = std::string(key);
    it->second->value = std::string(value);
    return;
  }
  s->keys.push_back({std::string(key), std::string(value)});
  s->index.emplace(std::move(folded), std::prev(s->keys.end()));
}

void TNamesIni::DeleteKey(std::string_view section, std::string_view key) {
  TSection* s = FindSection(section);
  if (!s) return;
  auto it = s->index.find(fold(key));
  if (it == s->index.end()) return;
  s->keys.erase(it->second);
  s->index.erase(it);
}

void TNamesIni::EraseSection(std::string_view section) {
  auto it = FSectionIndex.find(fold(section));
  if (it == FSectionIndex.end()) return;
  FSections.erase(it->second);
  FSectionIndex.erase(it);
}

TNamesIni::TSection* TNamesIni::FindSection(std::string_view section) {
  auto it = FSectionIndex.find(fold(section));
  return it == FSectionIndex.end() ? nullptr : &*it->second;
}

const TNamesIni::TSection* TNamesIni::FindSection(std::string_view section) const {
  auto it = FSectionIndex.find(fold(section));
  return it == FSectionIndex.end() ? nullptr : &*it->second;
}

TNamesIni::TSection& TNamesIni::AddSection(std::string_view section) {
  FSections.push_back({std::string(section), {}, {}});
  auto last = std::prev(FSections.end());
  FSectionIndex.emplace(fold(section), last);
  return *last;
}

std::string NamesFileFor(std::string_view gxtPath) {
  std::size_t slash = gxtPath.rfind('/');
  std::size_t dot = gxtPath.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string(gxtPath) + ".ini";
  return std::string(gxtPath.substr(0, dot)) + ".ini";
}

std::optional<std::uint32_t> KeyHash(std::string_view key) {
  if (key.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : key) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::string> OwnNamesFile(std::string_view gxtPath) {
  std::string names = NamesFileFor(gxtPath);
  if (names == gxtPath) return std::nullopt;
  return names;
}

std::uint32_t KeyToHash(std::string_view key) {
  std::optional<std::uint32_t> hash = KeyHash(key);
  if (!hash) texts::raise(texts::InvalidInteger, {"$" + std::string(key)});
  return *hash;
}

}  // namespace quillet
