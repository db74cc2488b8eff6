#pragma once
// The ids of quilletedit's own texts, one line each with the English text the
// string table (resources/strings.res) holds for it. Code names a text by its
// id; the text shown always comes from the current resource module, so a
// language module translates it. The texts of the library code (streams,
// lists, files, registry) have their ids in platform/texts.

#include <string_view>

#include "textedit/gxt/gxt_model.h"

// X(name, id, English text)
#define QUILLET_TEXT_TABLE(X)                                                            \
  X(ProgramTitle, 65248, "Quillet Editor")                                               \
  X(EntryNotFound, 65264, "Entry not found.")                                            \
  X(ValueNotFound, 65265, "Value not found.")                                            \
  X(EnterEntryName, 65266, "Enter a new entry name")                                     \
  X(RenameEntry, 65267, "Rename Entry...")                                               \
  X(RenameTable, 65268, "Rename Table...")                                               \
  X(EnterTableName, 65269, "Enter a new table name")                                     \
  X(DeleteEntries, 65270, "Are you sure you want to delete the selected entries?")       \
  X(MainTableRefused, 65271, "Main table cannot be deleted!")                            \
  X(DeleteTables, 65272, "Are you sure you want to delete the selected tables?")         \
  X(InsertEntry, 65273, "Insert Entry...")                                               \
  X(InsertTable, 65274, "Insert Table...")                                               \
  X(FileTypeDescription, 65275, "GTA Localization File")                                 \
  X(NothingToRestore, 65276, "No program was previously associated with GXT files.")     \
  X(LanguageLoadFailed, 65279, "Failed to load the language module. Default language will be used.") \
  X(EntryExists, 65288, "Entry with name '%s' already exists.")                          \
  X(NotMatchedQuestion, 65289, "Some strings were not matched. Do you wish to view them?") \
  X(PercentComplete, 65290, "%d%% complete")                                             \
  X(CharactersReplaced, 65277, "Characters that a GXT file cannot hold were replaced by \"?\": %s") \
  X(NamesFileKept, 65291, "The names file %s is not in the names format. It is kept as it is, and no names are written to it.") \
  X(CharactersNotSearched, 65280, "Characters that a GXT file cannot hold are in none of its entries and are not searched for: %s") \
  X(NamesFileReplaced, 65278, "The names file %s is no longer the file that was read: it was changed or replaced since. It is kept as it is, and no names are written to it.") \
  X(NamesFileBadKey, 65292, "The names file %s cannot be read whole: the key '%s' on line %d is not an entry hash. Keys that cannot be read are skipped, and the file is kept as it is, with no names written to it.") \
  X(VersionLabel, 65293, "Version: ")                                                    \
  X(SaveChangesPrompt, 65294, "Do you want to save changes?")                            \
  X(NoSingleEntry, 65295, "Single entry is not selected")

namespace quillet {

enum class TextId : int {
#define QUILLET_TEXT_ID(name, id, english) name = id,
  QUILLET_TEXT_TABLE(QUILLET_TEXT_ID)
#undef QUILLET_TEXT_ID
};

// The model raises its duplicate-entry error with this id.
static_assert(static_cast<int>(TextId::EntryExists) == gxt::EntryAlreadyExists);

struct TextTableRow {
  TextId id;
  std::string_view name;
  std::string_view english;
};

inline constexpr TextTableRow kTextTable[] = {
#define QUILLET_TEXT_ROW(name, id, english) {TextId::name, #name, english},
    QUILLET_TEXT_TABLE(QUILLET_TEXT_ROW)
#undef QUILLET_TEXT_ROW
};

// The English text of `id`, as the program's own string table has it.
constexpr std::string_view EnglishText(TextId id) {
  for (const TextTableRow& row : kTextTable) {
    if (row.id == id) return row.english;
  }
  return {};
}

}  // namespace quillet
