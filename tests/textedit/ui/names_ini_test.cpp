#include <gtest/gtest.h>

#include <filesystem>

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/support/test_helpers.h"
#include "tests/textedit/ui/model_fixture.h"
#include "textedit/gxt/gxt_names.h"
#include "textedit/ui/names_ini.h"
#include "textedit/ui/remembered_names.h"

namespace fs = std::filesystem;
using quillet::TNamesIni;

namespace {

using test_helpers::errorOf;

fs::path freshDir(const char* name) { return test_helpers::freshDir(TEST_BINARY_DIR, name); }

std::string readText(const fs::path& p) {
  auto bytes = stream::readFile(p.string());
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(NamesIni, ReadingRulesAndWrittenForm) {
  TNamesIni ini("");
  ini.SetText(
      "orphan=dropped\n"
      "  [ Main ]  \r\n"
      "; a comment\r"
      "\n"
      "  7642df2f =  main  \n"
      "ABCDEF01=X=Y\n"
      "[intro]\n"
      "00000001=ONE\n"
      "[MAIN]\n"           // the same section again adds to the first
      "11111111=LATE\n"
      "7642DF2F=REPEAT\n");  // a repeated key: the first counts
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "intro"}));
  EXPECT_EQ(ini.ReadSection("MAIN"), (std::vector<std::string>{"7642df2f", "ABCDEF01", "11111111"}));
  EXPECT_EQ(ini.ReadString("main", "7642DF2F"), "main");
  EXPECT_EQ(ini.ReadString("Main", "abcdef01"), "X=Y");
  EXPECT_FALSE(ini.ReadString("nosuch", "00000001"));

  // Written again in place: the key takes the new spelling; new keys and
  // sections go to the end; a section emptied by a deletion stays.
  ini.WriteString("MAIN", "7642DF2F", "MAIN");
  ini.WriteString("Intro", "00000002", "TWO");
  ini.WriteString("NEWTABLE", "00000003", "THREE");
  ini.DeleteKey("INTRO", "00000001");
  ini.DeleteKey("INTRO", "00000009");
  ini.DeleteKey("NOSUCH", "00000001");
  ini.WriteString("EMPTY", "00000004", "FOUR");
  ini.DeleteKey("empty", "00000004");
  EXPECT_EQ(ini.GetText(),
            "[Main]\r\n7642DF2F=MAIN\r\nABCDEF01=X=Y\r\n11111111=LATE\r\n\r\n"
            "[intro]\r\n00000002=TWO\r\n\r\n"
            "[NEWTABLE]\r\n00000003=THREE\r\n\r\n"
            "[EMPTY]\r\n\r\n");
  ini.EraseSection("newtable");
  EXPECT_FALSE(ini.SectionExists("NEWTABLE"));
}

TEST(NamesIni, FileIsReadWhenPresentAndRewrittenWhole) {
  fs::path d = freshDir("names_file");
  std::string path = (d / "american.ini").string();
  {
    TNamesIni none(path);  // no file yet: empty, and nothing is written
    EXPECT_TRUE(none.ReadSections().empty());
    EXPECT_FALSE(fs::exists(path));
    none.WriteString("MAIN", "7642DF2F", "MAIN");
    none.UpdateFile();
  }
  EXPECT_EQ(readText(path), "[MAIN]\r\n7642DF2F=MAIN\r\n\r\n");
  TNamesIni again(path);
  EXPECT_EQ(again.ReadString("MAIN", "7642DF2F"), "MAIN");
  EXPECT_EQ(again.FileName(), path);
}

TEST(NamesIni, NamesFilePath) {
  EXPECT_EQ(quillet::NamesFileFor("/gta/text/american.gxt"), "/gta/text/american.ini");
  EXPECT_EQ(quillet::NamesFileFor("/gta/text/american"), "/gta/text/american.ini");
  EXPECT_EQ(quillet::NamesFileFor("/gta/v1.2/american"), "/gta/v1.2/american.ini");
  EXPECT_EQ(quillet::NamesFileFor("/gta/a.b.gxt"), "/gta/a.b.ini");
  // A GXT file saved under a names file's name has none of its own.
  EXPECT_EQ(quillet::OwnNamesFile("/gta/text/ja.gxt"), "/gta/text/ja.ini");
  EXPECT_EQ(quillet::OwnNamesFile("/gta/text/ja.ini"), std::nullopt);
  EXPECT_EQ(quillet::OwnNamesFile("/gta/text/ja.INI"), "/gta/text/ja.ini");
}

TEST(NamesIni, KeysAreHexadecimalThirtyTwoBitNumbers) {
  EXPECT_EQ(quillet::KeyToHash("7642DF2F"), 0x7642DF2Fu);
  EXPECT_EQ(quillet::KeyToHash("7642df2f"), 0x7642DF2Fu);
  EXPECT_EQ(quillet::KeyToHash("00000000FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(quillet::KeyToHash("1"), 1u);
  EXPECT_EQ(quillet::KeyToHash("80000000"), 0x80000000u);
  for (const char* bad : {"", "XYZ", "100000000", "12 34", "-1", "0x12"})
    EXPECT_EQ(errorOf([&] { quillet::KeyToHash(bad); }), "'$" + std::string(bad) + "' is not a valid integer value")
        << bad;
}

// The names file cleaned against the model it names: a section without a
// table goes, a key without an entry goes, names are applied only where they
// hash to their key, and a lower-case key keeps its form until rewritten.
TEST(RememberedNames, AppliedAndCleanedAgainstTheModel) {
  auto file = makeModel({{"MAIN", {"MAIN", "INTRO"}}, {"SWEET1", {"SWE1_A"}}});
  const std::string mainHex = gxt::HashToText(gxt::EntryHash("MAIN"));
  const std::string introHex = gxt::HashToText(gxt::EntryHash("INTRO"));
  gxt::TGXTEntry* mainEntry = entryOf(file->Tables(0), "MAIN");
  gxt::TGXTEntry* introEntry = entryOf(file->Tables(0), "INTRO");
  ASSERT_EQ(mainEntry->Name(), "7642DF2F");

  TNamesIni ini("");
  ini.SetText(
      "[main]\n"
      "7642df2f=main\n"            // lower-case key and value
      "DEADBEEF=GONE\n"            // no entry with this hash
      + introHex + "=WRONG\n"      // a name of another hash: not applied
      "[NOSUCH]\n"
      "XYZ=never parsed\n"         // the whole section goes unread
      "[sweet1]\n" +
      gxt::HashToText(gxt::EntryHash("SWE1_A")) + "=SWE1_A\n");
  quillet::ApplyRememberedNames(*file, ini);

  EXPECT_EQ(mainEntry->Name(), "MAIN");
  EXPECT_EQ(mainEntry->Hash(), 0x7642DF2Fu);
  EXPECT_EQ(introEntry->Name(), introHex);  // keeps its hexadecimal name
  EXPECT_EQ(introEntry->Hash(), gxt::EntryHash("INTRO"));
  EXPECT_EQ(file->Tables(1)->Entries(0)->Name(), "SWE1_A");
  EXPECT_EQ(ini.GetText(), "[main]\r\n7642df2f=main\r\n" + introHex + "=WRONG\r\n\r\n[sweet1]\r\n" +
                               gxt::HashToText(gxt::EntryHash("SWE1_A")) + "=SWE1_A\r\n\r\n");

  // A name remembered for the lower-case key rewrites it in upper case.
  quillet::StoreName(ini, "MAIN", "MAIN", 0x7642DF2Fu);
  EXPECT_EQ(ini.ReadSection("MAIN"), (std::vector<std::string>{"7642DF2F", introHex}));
  quillet::DropName(ini, "MAIN", gxt::EntryHash("INTRO"));
  EXPECT_EQ(ini.ReadSection("MAIN"), (std::vector<std::string>{"7642DF2F"}));
}

// Sections of which none names a table: another program's INI, left alone
// whole; one section naming a table makes the file ours, cleaned as usual.
TEST(RememberedNames, IniWithoutASectionForATableIsAnotherProgramsAndLeftAlone) {
  auto file = makeModel({{"MAIN", {"MAIN"}}});
  const std::string settings = "[Settings]\nWidth=100\nHeight=200\n";
  TNamesIni other("");
  other.SetText(settings);
  EXPECT_FALSE(quillet::ApplyRememberedNames(*file, other));
  EXPECT_TRUE(other.Unreadable());
  EXPECT_EQ(other.ReadSections(), std::vector<std::string>{"Settings"});

  TNamesIni ours("");
  ours.SetText(settings + "[MAIN]\n7642DF2F=MAIN\n");
  EXPECT_TRUE(quillet::ApplyRememberedNames(*file, ours));
  EXPECT_FALSE(ours.Unreadable());
  EXPECT_EQ(ours.ReadSections(), std::vector<std::string>{"MAIN"});

  TNamesIni empty("");
  EXPECT_TRUE(quillet::ApplyRememberedNames(*file, empty));
  EXPECT_FALSE(empty.Unreadable());
}

// A key that is not a hash (an empty one, a word, a line without an equals
// sign) is skipped: the keys around it are still applied, the first such key
// is known with its line, and the file is never rewritten, since it did not
// read whole.
TEST(RememberedNames, BadKeyIsSkippedAndTheFileIsNeverRewritten) {
  struct Case {
    const char* line;
    const char* key;
  } cases[] = {{"=X", ""}, {"XYZ=foo", "XYZ"}, {"stray line", "stray line"}};
  const fs::path dir = freshDir("bad_key");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto file = makeModel({{"MAIN", {"MAIN", "INTRO"}}});
    const fs::path path = dir / "bad.ini";
    const std::string text = "[MAIN]\r\n7642DF2F=MAIN\r\n; note\r\n" + std::string(c.line) + "\r\n" +
                             gxt::HashToText(gxt::EntryHash("INTRO")) + "=INTRO\r\nDEADBEEF=GONE\r\n";
    stream::writeFileAtomic(path.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    TNamesIni ini(path.string());
    ASSERT_TRUE(ini.FirstBadKey());
    EXPECT_EQ(ini.FirstBadKey()->line, 4);
    EXPECT_EQ(ini.FirstBadKey()->key, c.key);
    EXPECT_FALSE(ini.Unreadable());
    EXPECT_TRUE(quillet::ApplyRememberedNames(*file, ini));
    const auto nameOf = [&](const char* name) {
      return file->Tables(0)->Entries(file->Tables(0)->IndexOfHash(gxt::EntryHash(name)))->Name();
    };
    EXPECT_EQ(nameOf("MAIN"), "MAIN");
    EXPECT_EQ(nameOf("INTRO"), "INTRO");  // after the bad key
    ini.WriteString("MAIN", "00000001", "ONE");
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readText(path), text);
  }
  TNamesIni whole("");
  whole.SetText("[MAIN]\n7642DF2F=MAIN\n");
  EXPECT_FALSE(whole.FirstBadKey());
}
