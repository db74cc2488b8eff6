#include <gtest/gtest.h>

#include "platform/codepage/codepage.h"
#include "platform/codepage/codepage_qt.h"

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    auto back = codepage::fromUnicode(codepage::toUnicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
    all.push_back(static_cast<char>(b));
  }
  QString shown = codepage::toQString(all);
  EXPECT_EQ(shown.size(), 256);
  EXPECT_EQ(codepage::fromQString(shown), all);
}

TEST(Codepage, KnownMappings) {
  EXPECT_EQ(codepage::toUnicode(0x80), U'\u20AC');
  EXPECT_EQ(codepage::toUnicode(0x81), U'\u0081');
  EXPECT_EQ(codepage::toUnicode(0x9F), U'\u0178');
  EXPECT_EQ(codepage::toUnicode(0xE9), U'\u00E9');
  EXPECT_FALSE(codepage::fromUnicode(U'\u0416').has_value());  // Cyrillic
  EXPECT_EQ(codepage::fromQString(QString::fromUtf8("a\xD0\x96")), "a?");
}

// Qt's own UTF-8 encoder is the reference for every byte of the code page.
TEST(Codepage, Utf8OfEveryByteMatchesQt) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(codepage::toUtf8(all), codepage::toQString(all).toUtf8().toStdString());
  EXPECT_EQ(codepage::toUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
}

// UTF-8 back into the code page: what toUtf8 makes comes back byte for
// byte; what the code page cannot hold, and what is no UTF-8, is replaced.
TEST(Codepage, FromUtf8TakesBackEveryByteAndReplacesTheRest) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  bool replaced = false;
  EXPECT_EQ(codepage::fromUtf8(codepage::toUtf8(all), '_', &replaced), all);
  EXPECT_FALSE(replaced);
  struct Case {
    const char* what;
    std::string utf8, bytes;
    bool replaced;
  };
  const Case cases[] = {
      {"e acute", "caf\xC3\xA9", "caf\xE9", false},
      {"euro", "\xE2\x82\xAC" "5", "\x80" "5", false},
      {"Cyrillic", "a\xD0\x96" "b", "a_b", true},
      {"outside the BMP", "\xF0\x9F\x98\x80", "_", true},
      {"stray continuation", "a\x80" "b", "a_b", true},
      {"cut sequence", "a\xC3", "a_", true},
      {"lead without continuation", "\xC3" "a", "_a", true},
      {"overlong slash", "\xC0\xAF", "__", true},
      {"overlong three bytes", "\xE0\x80\xAF", "___", true},
      {"surrogate", "\xED\xA0\x80", "___", true},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "____", true},
  };
  for (const Case& c : cases) {
    bool r = false;
    EXPECT_EQ(codepage::fromUtf8(c.utf8, '_', &r), c.bytes) << c.what;
    EXPECT_EQ(r, c.replaced) << c.what;
  }
}

// UTF-16 into the code page, as the value box and the name prompts give it:
// every character the code page holds becomes its byte, each one it does not
// (a surrogate pair being one character) becomes one replacement, and the
// characters replaced are gathered once each, in the order they came.
TEST(Codepage, FromUtf16ReplacesAndGathersWhatTheCodePageCannotHold) {
  std::u16string all;
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    all.push_back(static_cast<char16_t>(codepage::toUnicode(static_cast<std::uint8_t>(b))));
    bytes.push_back(static_cast<char>(b));
  }
  codepage::Unheld none;
  std::string out;
  codepage::appendFromUtf16(out, all, '?', &none);
  EXPECT_EQ(out, bytes);
  EXPECT_TRUE(none.empty());
  struct Case {
    const char* what;
    std::u16string utf16;
    std::string bytes;
    std::u32string unheld;
  };
  const Case cases[] = {
      {"Polish", u"\u0141\u00F3d\u017A \u0141", "?\xF3" "d? ?", U"\u0141\u017A"},
      {"a C1 control the code page lacks beside two it keeps", u"\u0080\u0081\u009D", "?\x81\x9D", U"\u0080"},
      {"a pair outside the BMP", u"a\U0001F600b", "a?b", U"\U0001F600"},
      {"a high surrogate alone", u"a\xD83D" "b", "a?b", U"\uFFFD"},
      {"a low surrogate alone, at the end", u"a\xDE00", "a?", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    codepage::Unheld unheld;
    std::string got = "x";  // appended to
    codepage::appendFromUtf16(got, c.utf16, '?', &unheld);
    EXPECT_EQ(got, "x" + c.bytes) << c.what;
    EXPECT_EQ(unheld.characters(), c.unheld) << c.what;
  }
  codepage::Unheld polish;
  codepage::fromQString(QString::fromUtf8("Łódź"), &polish);
  EXPECT_EQ(polish.quotedList(), "\"Ł\", \"ź\"");
  codepage::Unheld many;
  for (char32_t c = 0x400; c < 0x410; ++c) many.add(c);
  EXPECT_EQ(many.quotedList(2), "\"Ѐ\", \"Ё\", ...");
}

TEST(Codepage, UpperCasing) {
  struct Case { std::uint8_t in, out; };
  const Case cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {'_', '_'}, {'{', '{'},
      {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0xF7, 0xF7},  // division sign
      {0xDF, 0xDF},  // sharp s has no single upper-case letter
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
      {0xC9, 0xC9}, {0xB5, 0xB5}, {0x80, 0x80},
  };
  for (const auto& c : cases) EXPECT_EQ(codepage::toUpper(c.in), c.out) << int(c.in);
  EXPECT_EQ(codepage::toUpper(std::string("main\xE9")), "MAIN\xC9");
}
