/*
 * Tests shell::KeyFile on a mimeapps.list in which a key and a whole section repeat: get must join
 * every line of a key in file order, set and remove must act on all of them while blank lines,
 * comments and other sections stay, and a key written once is edited where it stands.
 */
#include "platform/shell/keyfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A mimeapps.list as some tools leave it: the same key twice in a section,
// and a section written twice, with a comment between.
constexpr char kTwice[] =
    "[Default Applications]\n"
    "text/x-gxt=quilletedit.desktop;\n"
    "image/png=viewer.desktop;\n"
    "text/x-gxt=other.desktop;\n"
    "\n"
    "[Added Associations]\n"
    "text/x-gxt=quilletedit.desktop;\n"
    "# kept\n"
    "[Default Applications]\n"
    "text/x-gxt = third.desktop\n";

TEST(KeyFile, GetJoinsTheValuesOfEveryLineOfAKey) {
  const shell::KeyFile f = shell::KeyFile::parse(kTwice);
  // The spaced line "text/x-gxt = third.desktop" under the repeated header still counts as the
  // key, so values from two sections are joined.
  EXPECT_EQ(f.get("Default Applications", "text/x-gxt"), "quilletedit.desktop;other.desktop;third.desktop");
  EXPECT_EQ(f.get("Default Applications", "image/png"), "viewer.desktop;");
  EXPECT_EQ(f.get("Added Associations", "text/x-gxt"), "quilletedit.desktop;");
  // Keys are looked up per section: image/png exists only under Default Applications.
  EXPECT_EQ(f.get("Added Associations", "image/png"), std::nullopt);
}

TEST(KeyFile, SetAndRemoveActOnEveryLineOfAKey) {
  struct Case {
    const char* what;
    std::optional<std::string> value;  // nothing: remove
    std::string expected;
  } cases[] = {
      {"set keeps the first line's place and drops the others", "mine.desktop;",
       "[Default Applications]\n"
       "text/x-gxt=mine.desktop;\n"
       "image/png=viewer.desktop;\n"
       "\n"
       "[Added Associations]\n"
       "text/x-gxt=quilletedit.desktop;\n"
       "# kept\n"
       "[Default Applications]\n"},
      {"remove takes out every line", std::nullopt,
       "[Default Applications]\n"
       "image/png=viewer.desktop;\n"
       "\n"
       "[Added Associations]\n"
       "text/x-gxt=quilletedit.desktop;\n"
       "# kept\n"
       "[Default Applications]\n"},
  };
  for (const Case& c : cases) {
    shell::KeyFile f = shell::KeyFile::parse(kTwice);
    if (c.value) {
      f.set("Default Applications", "text/x-gxt", *c.value);
    } else {
      f.remove("Default Applications", "text/x-gxt");
    }
    EXPECT_EQ(f.text(), c.expected) << c.what;
    // c.value doubles as what get must return afterwards: the new value after set, nothing after
    // remove.
    EXPECT_EQ(f.get("Default Applications", "text/x-gxt"), c.value) << c.what;
  }
}

TEST(KeyFile, KeysWrittenOnceAreEditedInPlace) {
  shell::KeyFile f = shell::KeyFile::parse("# mine\n[Added Associations]\na=1;\n\n[Other]\nb=2\n");
  f.set("Added Associations", "a", "3;");
  f.set("Added Associations", "c", "4;");
  f.set("New", "d", "5");
  f.remove("Other", "b");
  // A new key goes after the section's last key and before its blank line, a new section is
  // appended after a blank line, and removing the only key keeps the header.
  EXPECT_EQ(f.text(), "# mine\n[Added Associations]\na=3;\nc=4;\n\n[Other]\n\n[New]\nd=5\n");
}

}  // namespace
