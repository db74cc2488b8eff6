/*
 * Tests the GXT reader and writer through in-memory streams. A hand-built worked-example file is
 * loaded, checked, rebuilt entry by entry and saved back byte for byte. Other cases patch copies
 * of that example with put32 and putText, or build a lone main table with mainTableFile. They
 * probe hash sorting, padding, table names, lenient reading of odd tags and sizes, and the errors
 * raised on bad input. For those errors they also check how many tables were kept.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"

using namespace gxt;
using Bytes = std::vector<std::uint8_t>;

namespace {

// take() hands back everything SaveToStream wrote into the fresh stream.
Bytes save(TGXTFile& f) {
  stream::MemoryStream s;
  f.SaveToStream(s);
  return s.take();
}

// Loads `bytes` into `f`; returns the error message, or "" on success.
std::string load(TGXTFile& f, const Bytes& bytes) {
  // Only texts::Error is caught, so any other exception escapes and fails the test.
  stream::MemoryStream s(bytes);
  try {
    f.LoadFromStream(s);
  } catch (const texts::Error& e) {
    return e.what();
  }
  return "";
}

// Grows the buffer with zeros first, so a field can be written past the current end and any gap
// stays zero.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  stream::storeU32(b.data() + at, v);
}

// Copies the text's bytes only, with no terminator; gaps left by growing are zero.
void putText(Bytes& b, std::size_t at, std::string_view t) {
  if (b.size() < at + t.size()) b.resize(at + t.size());
  std::copy(t.begin(), t.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// The file of the worked example: MAIN (main table) with B="Hey", A="";
// INTRO with GO="Go"; header words 1 and 2.
const Bytes kWorkedExample = {
    0x01, 0x00, 0x02, 0x00, 'T', 'A', 'B', 'L', 0x18, 0, 0, 0,
    'M', 'A', 'I', 'N', 0, 0, 0, 0, 0x24, 0, 0, 0,
    'I', 'N', 'T', 'R', 'O', 0, 0, 0, 0x4C, 0, 0, 0,
    'T', 'K', 'E', 'Y', 0x10, 0, 0, 0,
    0, 0, 0, 0, 0x74, 0x61, 0x26, 0x2C,
    1, 0, 0, 0, 0xCE, 0x30, 0x2F, 0xB5,
    'T', 'D', 'A', 'T', 8, 0, 0, 0,
    0, 'H', 'e', 'y', 0, 0, 0, 0,
    'I', 'N', 'T', 'R', 'O', 0, 0, 0,
    'T', 'K', 'E', 'Y', 8, 0, 0, 0,
    0, 0, 0, 0, 0xC3, 0x68, 0x7D, 0xE7,
    'T', 'D', 'A', 'T', 4, 0, 0, 0,
    'G', 'o', 0, 0,
};

// A main table with `count` keys whose values all sit at data offset 0.
Bytes mainTableFile(std::uint32_t keySize, const std::vector<std::uint32_t>& hashes) {
  // The four header bytes stay zero. The directory size of 12 declares one entry, MAIN, whose
  // block starts at offset 24. keySize is written apart from the hash count, so callers can
  // declare a size that disagrees with the keys that follow.
  Bytes b;
  putText(b, 4, "TABL");
  put32(b, 8, 12);
  putText(b, 12, "MAIN");
  put32(b, 20, 24);
  putText(b, 24, "TKEY");
  put32(b, 28, keySize);
  std::size_t at = 32;
  // Each key takes 8 bytes: data offset 0, then the hash.
  for (auto h : hashes) {
    put32(b, at, 0);
    put32(b, at + 4, h);
    at += 8;
  }
  putText(b, at, "TDAT");
  put32(b, at + 4, 4);
  // "ok", its terminator and one pad byte keep TDAT at 4 bytes.
  putText(b, at + 8, std::string("ok\0\0", 4));
  return b;
}

}  // namespace

TEST(GxtFormat, WorkedExampleByteForByte) {
  // The writer's input: the model the reader makes of the example (MAIN has
  // no block name, which only a read can give), rebuilt entry by entry.
  TGXTFile read;
  ASSERT_EQ(load(read, kWorkedExample), "");
  ASSERT_EQ(read.Count(), 2);
  EXPECT_TRUE(read.Tables(0)->IsMain());
  EXPECT_FALSE(read.Tables(1)->IsMain());
  EXPECT_EQ(read.Tables(0)->Name(), "MAIN");
  EXPECT_EQ(read.Tables(1)->Name(), "INTRO");
  EXPECT_EQ(read.HeaderWord(0), 1);
  EXPECT_EQ(read.HeaderWord(1), 2);
  TGXTTable* m = read.Tables(0);
  ASSERT_EQ(m->Count(), 2);
  // The file holds only hashes, so names read back are the hash in eight hex digits; 2C266174 is
  // EntryHash("A").
  EXPECT_EQ(m->Entries(0)->Name(), "2C266174");
  EXPECT_EQ(m->Entries(0)->Value(), "");
  EXPECT_EQ(m->Entries(1)->Name(), "B52F30CE");
  EXPECT_EQ(m->Entries(1)->Value(), "Hey");
  EXPECT_EQ(read.Tables(1)->Entries(0)->Value(), "Go");

  // Added in the order B then A; the writer's hash sort puts A (0x2C266174) ahead of B
  // (0xB52F30CE), as in the example.
  m->Clear();
  m->AddEntry("B", "Hey");
  m->AddEntry("A", "");
  read.Tables(1)->Clear();
  read.Tables(1)->AddEntry("GO", "Go");
  Bytes written = save(read);
  EXPECT_EQ(written.size(), 112u);
  EXPECT_EQ(written, kWorkedExample);
}

TEST(GxtFormat, WriterSortsEntriesAndPadsToFourBytes) {
  TGXTFile read;
  ASSERT_EQ(load(read, kWorkedExample), "");
  TGXTTable* intro = read.Tables(1);
  intro->AddEntry("B", "Hey");  // 0xB52F30CE sorts before GO's 0xE77D68C3
  intro->AddEntry("", "x");     // 0xFFFFFFFF sorts last: unsigned order
  // Saving sorts the table itself: the entries are checked in hash order afterwards.
  Bytes out = save(read);
  EXPECT_EQ(out.size() % 4, 0u);
  ASSERT_EQ(intro->Count(), 3);
  EXPECT_EQ(intro->Entries(0)->Hash(), 0xB52F30CEu);
  EXPECT_EQ(intro->Entries(1)->Hash(), 0xE77D68C3u);
  EXPECT_EQ(intro->Entries(2)->Hash(), 0xFFFFFFFFu);

  TGXTFile again;
  ASSERT_EQ(load(again, out), "");
  // A reload and second save must give identical bytes, so the sorted, padded output is a fixed
  // point.
  EXPECT_EQ(save(again), out);
}

TEST(GxtFormat, UnsignedHashOrder) {
  TGXTFile f;
  // Read as signed, 0x80000000 would sort first; the unsigned order puts 0x7FFFFFFF ahead.
  ASSERT_EQ(load(f, mainTableFile(16, {0x80000000u, 0x7FFFFFFFu})), "");
  f.Tables(0)->SortByHash();
  EXPECT_EQ(f.Tables(0)->Entries(0)->Hash(), 0x7FFFFFFFu);
  EXPECT_EQ(f.Tables(0)->Entries(1)->Hash(), 0x80000000u);
}

TEST(GxtFormat, TagsAndSizes) {
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    int tables;
    int entries;  // of table 0, -1 when there is none
  };
  // The reader stays lenient. Lower-case tags are accepted. A directory size of 23 yields 23 / 12
  // = 1 table, and a key size of 15 yields 15 / 8 = 1 entry. A block without TKEY gives a table
  // with no entries. Two keys may share one value offset.
  const Case cases[] = {
      {"no TABL",
       [] { Bytes b = kWorkedExample; putText(b, 4, "TABX"); return b; }, 0, -1},
      {"lower-case tags",
       [] { Bytes b = kWorkedExample; putText(b, 4, "tabl"); putText(b, 0x24, "tkey"); return b; }, 2, 2},
      {"directory size not a multiple of 12",
       [] { Bytes b = kWorkedExample; put32(b, 8, 23); return b; }, 1, 2},
      {"key size not a multiple of 8",
       [] { return mainTableFile(15, {0x11111111u, 0x22222222u}); }, 1, 1},
      {"block without TKEY",
       [] { Bytes b = kWorkedExample; putText(b, 0x24, "XXXX"); putText(b, 0x2C, "XXXX"); return b; }, 2, 0},
      {"two keys, one data offset",
       [] { return mainTableFile(16, {0x11111111u, 0x22222222u}); }, 1, 2},
      {"directory size zero",
       [] { Bytes b = kWorkedExample; put32(b, 8, 0); return b; }, 0, -1},
  };
  for (const auto& c : cases) {
    TGXTFile f;
    EXPECT_EQ(load(f, c.make()), "") << c.what;
    EXPECT_EQ(f.Count(), c.tables) << c.what;
    // Tables(0) is only asked for when a table exists.
    if (c.entries >= 0 && f.Count() > 0) {
      EXPECT_EQ(f.Tables(0)->Count(), c.entries) << c.what;
    }
  }
}

TEST(GxtFormat, FileWithoutTablesSavesTwelveBytes) {
  Bytes b = kWorkedExample;
  putText(b, 4, "NOPE");
  TGXTFile f;
  // Header words 1 and 2 survive a file with no tables; a fresh file writes zeros for them and a
  // directory size of 0.
  ASSERT_EQ(load(f, b), "");
  EXPECT_EQ(save(f), (Bytes{1, 0, 2, 0, 'T', 'A', 'B', 'L', 0, 0, 0, 0}));
  TGXTFile fresh;
  EXPECT_EQ(save(fresh), (Bytes{0, 0, 0, 0, 'T', 'A', 'B', 'L', 0, 0, 0, 0}));
}

TEST(GxtFormat, EmptyBlockSavesProperEmptyBlock) {
  Bytes b = kWorkedExample;
  putText(b, 0x4C, "XXXXXXXX");  // INTRO's block: neither its first nor its second 4 bytes are TKEY
  putText(b, 0x54, "XXXX");
  TGXTFile f;
  ASSERT_EQ(load(f, b), "");
  ASSERT_EQ(f.Tables(1)->Count(), 0);
  Bytes out = save(f);
  // INTRO block: name, TKEY 0, TDAT 0, nothing else.
  Bytes tail(out.end() - 24, out.end());
  EXPECT_EQ(tail, (Bytes{'I', 'N', 'T', 'R', 'O', 0, 0, 0, 'T', 'K', 'E', 'Y', 0, 0, 0, 0,
                         'T', 'D', 'A', 'T', 0, 0, 0, 0}));
}

TEST(GxtFormat, NamesInDirectoryAndBlock) {
  // The block's own name is ignored: the directory's stands and is written to both.
  Bytes b = kWorkedExample;
  putText(b, 0x4C, "OTHER\0\0\0");
  TGXTFile f;
  ASSERT_EQ(load(f, b), "");
  EXPECT_EQ(f.Tables(1)->Name(), "INTRO");
  Bytes out = save(f);
  EXPECT_EQ(out, kWorkedExample);

  // Eight characters: seven in the directory, eight in the block.
  f.Tables(1)->SetName("ABCDEFGH");
  out = save(f);
  // The directory slot holds 8 bytes: seven characters and a terminator. The block keeps all
  // eight, but a reload takes the directory's seven.
  EXPECT_EQ(std::string(out.begin() + 0x18, out.begin() + 0x20), std::string("ABCDEFG\0", 8));
  EXPECT_EQ(std::string(out.begin() + 0x4C, out.begin() + 0x54), "ABCDEFGH");
  TGXTFile again;
  ASSERT_EQ(load(again, out), "");
  EXPECT_EQ(again.Tables(1)->Name(), "ABCDEFG");

  // A non-main table named TKEY reads back as a main table whose key size
  // comes from the name's bytes 4 to 7 (here 0).
  f.Tables(1)->SetName("TKEY");
  out = save(f);
  TGXTFile tk;
  ASSERT_EQ(load(tk, out), "");
  ASSERT_EQ(tk.Count(), 2);
  EXPECT_TRUE(tk.Tables(1)->IsMain());
  EXPECT_EQ(tk.Tables(1)->Count(), 0);
}

TEST(GxtFormat, HighBytesAreKept) {
  TGXTFile f;
  ASSERT_EQ(load(f, kWorkedExample), "");
  std::string high;
  for (int c = 0x80; c <= 0xFF; ++c) high.push_back(static_cast<char>(c));
  // Every byte from 0x80 to 0xFF round-trips unchanged, with no text conversion.
  f.Tables(0)->Entries(1)->SetValue(high);
  TGXTFile g;
  ASSERT_EQ(load(g, save(f)), "");
  EXPECT_EQ(g.Tables(0)->Entries(1)->Value(), high);
}

TEST(GxtFormat, BadInputKeepsCompleteTablesAndRaises) {
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    const char* message;
    int tablesKept;
  };
  // tablesKept counts the tables read whole before the failure. Sizes are divided into counts
  // before reading: 0x7FFFFFF8 / 12 = 178956970 and 0xFFFFFFF8 / 8 = 536870911 are rejected as
  // capacities. A count of one million is not rejected that way, and fails as a read error once
  // the short file runs out.
  const Case cases[] = {
      {"truncated header", [] { return Bytes{1, 0, 2}; }, "Stream read error", 0},
      {"second block offset past the end",
       [] { Bytes b = kWorkedExample; put32(b, 0x20, 0x1000); return b; }, "Stream read error", 1},
      {"key offset past the end",
       [] { Bytes b = kWorkedExample; put32(b, 0x5C, 0x1000); return b; }, "Stream read error", 1},
      {"value without its terminator",
       [] { Bytes b = kWorkedExample; b.resize(0x6E); return b; }, "Stream read error", 1},
      {"directory size 0xFFFFFFF0 in a short file",
       [] { Bytes b = kWorkedExample; b.resize(20); put32(b, 8, 0xFFFFFFF0u); return b; },
       "List capacity out of bounds (-1)", 0},
      {"directory larger than the file",
       [] { Bytes b = kWorkedExample; b.resize(20); put32(b, 8, 0x7FFFFFF8u); return b; },
       "List capacity out of bounds (178956970)", 0},
      {"directory count the file cannot hold",
       [] { Bytes b = kWorkedExample; b.resize(24); put32(b, 8, 12 * 1000000); return b; },
       "Stream read error", 0},
      {"key size too large",
       [] { Bytes b = kWorkedExample; put32(b, 0x58, 0xFFFFFFF8u); return b; },
       "List capacity out of bounds (536870911)", 1},
      {"key count the file cannot hold",
       [] { Bytes b = kWorkedExample; put32(b, 0x58, 8 * 1000000); return b; }, "Stream read error", 1},
  };
  for (const auto& c : cases) {
    TGXTFile f;
    EXPECT_EQ(load(f, c.make()), c.message) << c.what;
    EXPECT_EQ(f.Count(), c.tablesKept) << c.what;
  }
}
