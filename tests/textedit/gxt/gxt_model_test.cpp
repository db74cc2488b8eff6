/*
 * Unit tests of the GXT model, where a TGXTFile holds tables made by AddTable and each table holds
 * entries made by AddEntry, every entry keyed by a 32-bit hash. Names are stored uppercased, and
 * lookups and duplicate checks go through the hash, not the text. An entry built from a hex key
 * keeps that key as its hash until it is given a different name. Errors come back as exception
 * text through errorOf, so each test compares the exact message.
 */
#include <gtest/gtest.h>

#include "platform/texts/texts.h"
#include "tests/support/test_helpers.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"

using namespace gxt;

using test_helpers::errorOf;

TEST(GxtEntry, NamesAndKeys) {
  TGXTFile file;
  TGXTTable* t = file.AddTable("main");
  // AddTable uppercases the name it is given, so "main" is stored as "MAIN".
  EXPECT_EQ(t->Name(), "MAIN");

  TGXTEntry* empty = t->AddEntry("", "");
  EXPECT_EQ(empty->Hash(), 0xFFFFFFFFu);  // no SetName change, but the hash is still computed

  // An entry as the reader makes it: named by its key.
  TGXTEntry loaded(t, "7642DF2F", true);
  // With the third argument true, the name text is read as the hex key itself instead of being
  // hashed, so Hash is 0x7642DF2F.
  EXPECT_EQ(loaded.Name(), "7642DF2F");
  EXPECT_EQ(loaded.Hash(), 0x7642DF2Fu);
  loaded.SetName("7642df2f");  // its own name: the key stays
  EXPECT_EQ(loaded.Hash(), 0x7642DF2Fu);
  // A name that differs from the key text is uppercased, and the hash is then recomputed with
  // EntryHash.
  loaded.SetName("intro");
  EXPECT_EQ(loaded.Name(), "INTRO");
  EXPECT_EQ(loaded.Hash(), EntryHash("INTRO"));

  // A key with the top bit set keeps its full unsigned value.
  TGXTEntry high(t, "80000001", true);
  EXPECT_EQ(high.Hash(), 0x80000001u);
  EXPECT_EQ(high.GetIndex(), -1);  // not in the list until appended
  EXPECT_EQ(empty->GetIndex(), 0);
}

TEST(GxtTable, AddEntryRefusesAnExistingHash) {
  TGXTFile file;
  TGXTTable* t = file.AddTable("MAIN");
  t->AddEntry("NEWENTRY", "one");
  // "NEWENTRYX" is cut to eight characters and "newentry" is uppercased, so both hash as NEWENTRY
  // and are refused. The message quotes the name as it was typed.
  EXPECT_EQ(errorOf([&] { t->AddEntry("NEWENTRYX", "two"); }),
            "Entry with name 'NEWENTRYX' already exists.");
  EXPECT_EQ(errorOf([&] { t->AddEntry("newentry", "two"); }),
            "Entry with name 'newentry' already exists.");
  // The refused adds leave the table unchanged: one entry, still holding "one".
  EXPECT_EQ(t->Count(), 1);
  EXPECT_EQ(t->Entries(0)->Value(), "one");
}

TEST(GxtTable, LookupsByNameAndHash) {
  TGXTFile file;
  TGXTTable* t = file.AddTable("MAIN");
  t->AddEntry("A", "x");
  TGXTEntry* named = t->AddEntry("main", "y");
  named->SetName("7642DF2F");  // a readable entry renamed to hex text takes that text's hash
  EXPECT_EQ(t->IndexOfName("A"), 0);
  // Name lookups hash the uppercased name, so "a" finds the entry named "A".
  EXPECT_EQ(t->IndexOfName("a"), 0);
  EXPECT_EQ(t->IndexOfHash(0x2C266174u), 0);
  EXPECT_EQ(t->IndexOfName("nosuch"), -1);
  // The renamed entry is found under its new hex text and no longer under "main".
  EXPECT_EQ(t->IndexOfName("7642DF2F"), 1);
  EXPECT_EQ(t->IndexOfName("main"), -1);
}

// FindValue returns the index of the first entry whose value matches, or -1. An empty search text
// never matches with whole off, and with whole on it finds the empty value at index 1. Ignoring
// case also folds the code page's accented capital to its small letter, so "CAF\xC9" matches entry
// 3 only when matchCase is false.
TEST(GxtTable, FindValueModes) {
  TGXTFile file;
  TGXTTable* t = file.AddTable("T");
  t->AddEntry("A", "Hello World");
  t->AddEntry("B", "");
  t->AddEntry("C", "hello");
  t->AddEntry("D", "caf\xE9");
  struct Case { const char* text; bool matchCase, whole; int expected; };
  const Case cases[] = {
      {"hello", true, true, 2},   {"Hello", true, true, -1}, {"World", true, false, 0},
      {"world", true, false, -1}, {"WORLD", false, false, 0}, {"HELLO", false, true, 2},
      {"", false, false, -1},     {"", true, false, -1},     {"", true, true, 1},
      {"", false, true, 1},       {"CAF\xC9", false, true, 3}, {"CAF\xC9", true, true, -1},
  };
  // On failure the message shows the text and both flags.
  for (const auto& c : cases)
    EXPECT_EQ(t->FindValue(c.text, c.matchCase, c.whole), c.expected)
        << c.text << " " << c.matchCase << c.whole;
}

// SortByHash orders the entries by unsigned hash, ascending, so 0xFFFFFFFF comes last.
TEST(GxtTable, SortByHashAndIndexErrors) {
  TGXTFile file;
  TGXTTable* u = file.AddTable("U");
  u->AddEntry("B", "");  // 0xB52F30CE
  u->AddEntry("A", "");  // 0x2C266174
  u->AddEntry("", "");   // 0xFFFFFFFF
  u->SortByHash();
  EXPECT_EQ(u->Entries(0)->Hash(), 0x2C266174u);
  EXPECT_EQ(u->Entries(1)->Hash(), 0xB52F30CEu);
  EXPECT_EQ(u->Entries(2)->Hash(), 0xFFFFFFFFu);

  // Out-of-range indexes throw, negative ones included, and the message carries the index. Tables
  // applies the same check.
  EXPECT_EQ(errorOf([&] { u->Entries(3); }), "List index out of bounds (3)");
  EXPECT_EQ(errorOf([&] { u->Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(errorOf([&] { file.Tables(2); }), "List index out of bounds (2)");
}

// AddTable does not refuse a repeated name. IndexOfTable ignores case and returns the first match.
TEST(GxtFile, TablesMayRepeatAndAreFoundWithoutCase) {
  TGXTFile file;
  TGXTTable* first = file.AddTable("intro");
  TGXTTable* second = file.AddTable("INTRO");
  EXPECT_NE(first, second);
  EXPECT_EQ(file.IndexOfTable("intro"), 0);
  file.AddTable("LONGNAME");
  // The searched name is cut to eight characters before comparing, so "longnameXYZ" finds LONGNAME
  // at index 2.
  EXPECT_EQ(file.IndexOfTable("longnameXYZ"), 2);
  EXPECT_EQ(file.IndexOfTable("nosuch"), -1);
  EXPECT_EQ(first->GetIndex(), 0);
  file.Delete(0);
  // GetIndex follows the table's current position, so once the first table is deleted the second
  // one reports 0.
  EXPECT_EQ(second->GetIndex(), 0);
  EXPECT_EQ(file.Count(), 2);
}
