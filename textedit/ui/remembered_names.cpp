#include "textedit/ui/remembered_names.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/names_ini.h"

namespace quillet {

bool ClaimNamesFile(const gxt::TGXTFile& file, TNamesIni& names) {
  const std::vector<std::string> sections = names.ReadSections();
  const bool namesATable = std::any_of(sections.begin(), sections.end(),
                                       [&](const std::string& s) { return file.IndexOfTable(s) >= 0; });
  if (!sections.empty() && !namesATable) {
    names.LeaveFileAlone();
    return false;
  }
  return true;
}

bool ApplyRememberedNames(gxt::TGXTFile& file, TNamesIni& names) {
  if (!ClaimNamesFile(file, names)) return false;
  const std::vector<std::string> sections = names.ReadSections();
  for (const std::string& section : sections) {
    std::int32_t t = file.IndexOfTable(section);
    if (t < 0) {
      names.EraseSection(section);
      continue;
    }
    gxt::TGXTTable& table = *file.Tables(t);
    // First entry of each hash, so that a section's keys are looked up in
    // constant time instead of scanning the table once per key.
    std::unordered_map<std::uint32_t, gxt::TGXTEntry*> byHash;
    byHash.reserve(static_cast<std::size_t>(table.Count()));
    for (std::int32_t i = 0; i < table.Count(); ++i) byHash.try_emplace(table.Entries(i)->Hash(), table.Entries(i));
    for (const std::string& key : names.ReadSection(section)) {
      // A key that is not a hash is skipped and kept; the names object
      // knows it (FirstBadKey) and never rewrites the file.
      const std::optional<std::uint32_t> read = KeyHash(key);
      if (!read) continue;
      const std::uint32_t hash = *read;
      auto it = byHash.find(hash);
      if (it == byHash.end()) {
        names.DeleteKey(section, key);
        continue;
      }
      std::string value = names.ReadString(section, key).value_or(std::string());
      // A name that hashes elsewhere (a hand-edited file, another code
      // page's upper-casing) would move the entry to another key: leave it.
      if (gxt::EntryHash(value) == hash) it->second->SetName(value);
    }
  }
  return true;
}

void StoreName(TNamesIni& names, std::string_view table, std::string_view entry, std::uint32_t hash) {
  names.WriteString(table, gxt::HashToText(hash), entry);
}

void DropName(TNamesIni& names, std::string_view table, std::uint32_t hash) {
  names.DeleteKey(table, gxt::HashToText(hash));
}

}  // namespace quillet
