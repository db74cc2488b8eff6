#include "platform/locale/ascii_case.h"
#include "platform/locale/locale_table.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace locales;

TEST(Locale, IdentifiersAndAbbreviations) {
  EXPECT_EQ(makeLcid(makeLangId(9, 1), 0), 0x0409u);
  EXPECT_EQ(makeLcid(makeLangId(12, 1), 0), 0x040Cu);
  EXPECT_EQ(makeLcid(makeLangId(25, 0), 0), 0x0019u);
  EXPECT_EQ(abbrevLangName(0x0409), "ENU");
  EXPECT_EQ(abbrevLangName(0x040C), "FRA");
  EXPECT_EQ(abbrevLangName(0x0019), "RUS");
  EXPECT_EQ(abbrevLangName(0x0C0C), "FRC");
  EXPECT_EQ(abbrevLangName(0x7777), std::nullopt);
  EXPECT_EQ(posixName(0x040C), "fr_FR");
  EXPECT_EQ(posixName(0x0019), "ru");
}

TEST(Locale, EnvironmentGivesTheUserLocale) {
  struct Case {
    const char* name;
    Lcid lcid;
  } cases[] = {{"fr_CA.UTF-8", 0x0C0C}, {"de_DE@euro", 0x0407}, {"ru", 0x0419},   {"en_XX.UTF-8", 0x0409},
               {"C", 0x0409},           {"POSIX", 0x0409},      {"", 0x0409},     {"eo_XX", kCustomUnspecified},
               {"pt_BR", 0x0416},       {"EN_gb", 0x0809}};
  for (const auto& c : cases) EXPECT_EQ(fromPosixName(c.name), c.lcid) << c.name;

  ::setenv("LANG", "ru_RU.UTF-8", 1);
  ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  ::setenv("LC_ALL", "", 1);  // set but empty: does not count
  EXPECT_EQ(userDefault(), 0x040Cu);
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(userDefault(), 0x0419u);
  EXPECT_EQ(abbrevLangName(kUserDefault), "RUS");
  ::setenv("LC_ALL", "de_AT", 1);
  EXPECT_EQ(userDefault(), 0x0C07u);

  EXPECT_EQ(threadLocale(), 0x0C07u);
  setThreadLocale(0x040C);
  EXPECT_EQ(threadLocale(), 0x040Cu);
  setThreadLocale(kUserDefault);
  EXPECT_EQ(threadLocale(), 0x0C07u);
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
}

// Only a..z and A..Z fold; bytes of the code page above 0x7F never do.
TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(asciiLower("GTA3.IMG \xC9\xE9[_]"), "gta3.img \xC9\xE9[_]");
  struct Case {
    std::string_view a, b;
    bool equal;
    int order;
  };
  const Case cases[] = {
      {"gta3.IMG", "GTA3.img", true, 0},
      {"\xC9", "\xE9", false, -1},
      {"abc", "ABCD", false, -1},
      {"_a", "Ab", false, 1},  // '_' sorts after the capitals
      {"b", "A", false, 1},
      {"", "", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asciiEqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(asciiCompareNoCase(c.a, c.b), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(asciiCompareNoCase(c.b, c.a), -c.order) << c.b << " / " << c.a;
  }
}
