#include "textedit/gxt/gxt_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/locale/ascii_case.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_names.h"

namespace gxt {
namespace {

template <typename List>
void checkIndex(const List& list, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    texts::raise(texts::ListIndexError, {std::to_string(index)});
}

}  // namespace

// ---- TGXTEntry

TGXTEntry::TGXTEntry(TGXTTable* owner, std::string_view name, bool isHash) : FOwner(owner) {
  SetName(name);
  if (isHash)
    FHash = static_cast<std::uint32_t>(std::strtoul(std::string(name).c_str(), nullptr, 16));
  else
    FHash = EntryHash(FName);
}

TGXTEntry::TGXTEntry(TGXTTable* owner, std::uint32_t hash)
    : FOwner(owner), FName(HashToText(hash)), FHash(hash) {}

void TGXTEntry::SetName(std::string_view name) {
  std::string n = NormaliseName(name);
  if (n != FName) {
    FName = std::move(n);
    FHash = EntryHash(FName);
  }
}

std::int32_t TGXTEntry::GetIndex() const {
  if (!FOwner) return -1;
  for (std::int32_t i = 0; i < FOwner->Count(); ++i)
    if (FOwner->Entries(i) == this) return i;
  return -1;
}

// ---- TGXTTable

TGXTTable::TGXTTable(TGXTFile* owner, std::string_view name) : FOwner(owner) { SetName(name); }

TGXTTable::~TGXTTable() { Clear(); }

TGXTEntry* TGXTTable::AddEntry(std::string_view name, std::string_view value) {
  if (IndexOfName(name) != -1)
    throw texts::Error(texts::format(
        texts::text(EntryAlreadyExists, "Entry with name '%s' already exists."), {std::string(name)}));
  auto entry = std::make_unique<TGXTEntry>(this, name, false);
  entry->SetValue(std::string(value));
  FEntries.push_back(std::move(entry));
  return FEntries.back().get();
}

void TGXTTable::Clear() {
  while (!FEntries.empty()) FEntries.pop_back();
}

void TGXTTable::Delete(std::int32_t index) {
  checkIndex(FEntries, index);
  FEntries.erase(FEntries.begin() + index);
}

TGXTEntry* TGXTTable::Entries(std::int32_t index) const {
  checkIndex(FEntries, index);
  return FEntries[static_cast<std::size_t>(index)].get();
}

std::int32_t TGXTTable::IndexOfHash(std::uint32_t hash) const {
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i]->Hash() == hash) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t TGXTTable::IndexOfName(std::string_view name) const { return IndexOfHash(EntryHash(name)); }

std::int32_t TGXTTable::FindValue(std::string_view text, bool matchCase, bool wholeWord) const {
  const std::string wanted = matchCase ? std::string(text) : UpperCase(text);
  if (!wholeWord && wanted.empty()) return -1;
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    const std::string& raw = FEntries[i]->Value();
    const std::string value = matchCase ? raw : UpperCase(raw);
    bool hit = wholeWord ? value == wanted : value.find(wanted) != std::string::npos;
    if (hit) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void TGXTTable::SetName(std::string_view name) {
  std::string n = NormaliseName(name);
  if (n != FName) FName = std::move(n);
}

std::int32_t TGXTTable::GetIndex() const {
  if (!FOwner) return -1;
  for (std::int32_t i = 0; i < FOwner->Count(); ++i)
    if (FOwner->Tables(i) == this) return i;
  return -1;
}

void TGXTTable::SortByHash() {
  std::sort(FEntries.begin(), FEntries.end(),
            [](const auto& a, const auto& b) { return a->Hash() < b->Hash(); });
}

// ---- TGXTFile

TGXTFile::~TGXTFile() { Clear(); }

TGXTTable* TGXTFile::AddTable(std::string_view name) {
  FTables.push_back(std::make_unique<TGXTTable>(this, name));
  return FTables.back().get();
}

void TGXTFile::Clear() {
  while (!FTables.empty()) FTables.pop_back();
}

void TGXTFile::Delete(std::int32_t index) {
  checkIndex(FTables, index);
  FTables.erase(FTables.begin() + index);
}

TGXTTable* TGXTFile::Tables(std::int32_t index) const {
  checkIndex(FTables, index);
  return FTables[static_cast<std::size_t>(index)].get();
}

std::int32_t TGXTFile::IndexOfTable(std::string_view name) const {
  const std::string n = NormaliseName(name);
  for (std::size_t i = 0; i < FTables.size(); ++i)
    if (locales::asciiEqualNoCase(FTables[i]->Name(), n)) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace gxt
