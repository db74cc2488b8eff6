#include <gtest/gtest.h>

#include <random>

#include "platform/registry/hive.h"

using registry::Hive;
using registry::parseHive;
using registry::formatHive;
using registry::ValueType;

TEST(Hive, FormatsRegedit4AndReadsItBack) {
  Hive h;
  auto& k = h.create("Software\\Corvane Software\\Quillet Editor");
  k.set("Language", {ValueType::Number, {}, 0x102});
  k.set("OldAssoc", {ValueType::String, "a \"b\" c:\\d\nnext\x01 \xC3\xA9", 0});
  h.create(".gxt").set("", {ValueType::String, "QuilletEdit.GXTFile", 0});
  std::string text = formatHive(h, "HKEY_CURRENT_USER");
  EXPECT_EQ(text,
            "REGEDIT4\n"
            "\n[HKEY_CURRENT_USER\\.gxt]\n"
            "@=\"QuilletEdit.GXTFile\"\n"
            "\n[HKEY_CURRENT_USER\\Software]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Corvane Software]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Corvane Software\\Quillet Editor]\n"
            "\"Language\"=dword:00000102\n"
            "\"OldAssoc\"=\"a \\\"b\\\" c:\\\\d\\x0anext\\x01 \xC3\xA9\"\n");
  auto back = parseHive(text, "HKEY_CURRENT_USER");
  EXPECT_EQ(back.skippedLines, 0);
  EXPECT_EQ(formatHive(back.hive, "HKEY_CURRENT_USER"), text);
}

TEST(Hive, NamesIgnoreCaseAndKeepTheirSpelling) {
  Hive h;
  h.create("Software\\Vendor").set("Width", {ValueType::Number, {}, 1});
  h.create("SOFTWARE\\vendor\\Sub");
  ASSERT_NE(h.find("software\\VENDOR"), nullptr);
  EXPECT_EQ(h.find("software\\vendor\\sub")->path, "Software\\Vendor\\Sub");
  EXPECT_NE(h.find("Software\\Vendor")->find("WIDTH"), nullptr);
  EXPECT_EQ(h.subkeys("software"), std::vector<std::string>{"Vendor"});
  EXPECT_TRUE(h.remove("SOFTWARE\\VENDOR"));
  EXPECT_EQ(h.find("Software\\Vendor\\Sub"), nullptr);
  EXPECT_NE(h.find("Software"), nullptr);
}

// A damaged or hand-edited file is read as far as it can be: good lines count,
// bad ones are skipped and counted, raw values survive a rewrite.
TEST(Hive, DamagedFileKeepsWhatItCanRead) {
  std::string text =
      "\xEF\xBB\xBFREGEDIT4\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\A]\r\n"
      "\"good\"=dword:0000002a\r\n"
      "\"unterminated=\"x\r\n"
      "\"bad number\"=dword:xyz\r\n"
      "\"too long\"=dword:123456789\r\n"
      "\"bin\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "garbage line\r\n"
      "[HKEY_LOCAL_MACHINE\\Other]\r\n"
      "\"lost\"=\"value of another hive\"\r\n"
      "[HKEY_CURRENT_USER\\A\\\\B]\r\n"
      "[HKEY_CURRENT_USER\\C\r\n"
      "\"orphan\"=\"x\"\r\n"
      "[hkey_current_user\\A]\r\n"
      "@=\"default\"\r\n";
  auto r = parseHive(text, "HKEY_CURRENT_USER");
  EXPECT_EQ(r.skippedLines, 9);
  const auto* a = r.hive.find("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->values.size(), 3u);
  EXPECT_EQ(a->find("good")->number, 42u);
  EXPECT_EQ(a->find("bin")->type, ValueType::Other);
  EXPECT_EQ(a->find("bin")->text, "hex:01,02,03,04");
  EXPECT_EQ(a->find("")->text, "default");
  EXPECT_EQ(r.hive.keys.size(), 2u);  // the root and A
  EXPECT_NE(formatHive(r.hive, "HKEY_CURRENT_USER").find("\"bin\"=hex:01,02,03,04\n"), std::string::npos);

  EXPECT_EQ(parseHive("no header\n[HKEY_CURRENT_USER\\K]\n", "HKEY_CURRENT_USER").skippedLines, 2);
}

TEST(Hive, ArbitraryBytesNeverBreakTheParser) {
  std::mt19937 rng(7);
  std::string base = formatHive([] {
    Hive h;
    h.create("K\\L").set("v", {ValueType::String, "text", 0});
    h.create("K").set("n", {ValueType::Number, {}, 5});
    return h;
  }(), "HKEY_CLASSES_ROOT");
  for (int round = 0; round < 2000; ++round) {
    std::string t = base;
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = rng() % (t.size() + 1);
      switch (rng() % 3) {
        case 0: t.insert(at, 1, static_cast<char>(rng())); break;
        case 1: if (at < t.size()) t.erase(at, 1); break;
        default: t = t.substr(0, at); break;
      }
    }
    auto r = parseHive(t, "HKEY_CLASSES_ROOT");
    auto again = parseHive(formatHive(r.hive, "HKEY_CLASSES_ROOT"), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(again.skippedLines, 0) << t;
    EXPECT_EQ(formatHive(again.hive, "HKEY_CLASSES_ROOT"), formatHive(r.hive, "HKEY_CLASSES_ROOT"));
  }
}
