#pragma once
// Models as a read file gives them: every entry named by its key's 8 hex
// digits, built from readable names and round-tripped through the writer.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/stream/memory_stream.h"
#include "textedit/gxt/gxt_model.h"

struct TableSpec {
  std::string name;
  std::vector<std::string> entries;
};

// Saving puts each table's entries into hash order, so tests find an entry by
// the name it stands for.
inline gxt::TGXTEntry* entryOf(const gxt::TGXTTable* table, const std::string& name) {
  return table->Entries(table->IndexOfName(name));
}

inline std::unique_ptr<gxt::TGXTFile> makeModel(const std::vector<TableSpec>& tables) {
  gxt::TGXTFile built;
  for (const TableSpec& t : tables) {
    gxt::TGXTTable* table = built.AddTable(t.name);
    for (const std::string& e : t.entries) table->AddEntry(e, "value of " + e);
  }
  stream::MemoryStream s;
  built.SaveToStream(s);
  s.seek(0);
  auto read = std::make_unique<gxt::TGXTFile>();
  read->LoadFromStream(s);
  return read;
}
