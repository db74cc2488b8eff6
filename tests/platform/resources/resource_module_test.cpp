#include "platform/resources/resource_module.h"

#include <gtest/gtest.h>

#include "platform/texts/texts.h"

namespace {

using resources::Module;

TEST(ResourceModule, ParsesStringsAndDescriptions) {
  Module m = Module::parse(
      "\xEF\xBB\xBF# comment\n"
      "[strings]\n"
      "65248 = Quillet Editor\r\n"
      "65293 = \"Version: \"\n"
      "65300 = Cannot open file \"%s\". %s\n"
      "1 = \"tab\\there \\\"quoted\\\" \\\\ line\\nbreak\"\n"
      "; another comment\n"
      "[form TfrmQuillet]\n"
      "TfrmQuillet.caption = Quillet Editor\n"
      "actFileOpen.hint = Open|Open a GXT file\n"
      "lstEntries.columns.0.width = 85\n"
      "dlgFindName/btnFindNext.caption = &Find Next\n"
      "[strings]\n"
      "65248 = Replaced\n");
  EXPECT_EQ(m.string(65248), "Replaced");
  EXPECT_EQ(m.string(65293), "Version: ");
  EXPECT_EQ(m.string(65300), "Cannot open file \"%s\". %s");
  EXPECT_EQ(m.string(1), "tab\there \"quoted\" \\ line\nbreak");
  EXPECT_EQ(m.string(2), std::nullopt);
  const resources::FormDescription* f = m.form("TfrmQuillet");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->assignments.size(), 4u);
  EXPECT_EQ(f->assignments[1].object, "actFileOpen");
  EXPECT_EQ(f->assignments[1].property, "hint");
  EXPECT_EQ(f->assignments[1].value, "Open|Open a GXT file");
  EXPECT_EQ(f->assignments[2].property, "columns.0.width");
  EXPECT_EQ(f->assignments[3].object, "dlgFindName/btnFindNext");
  EXPECT_EQ(f->assignments[3].line, 12);
  EXPECT_EQ(m.form("TfrmAbout"), nullptr);
}

TEST(ResourceModule, BrokenTextsNameTheirLine) {
  const char* broken[] = {
      "x = 1\n",                          // before any section
      "[strings]\nabc = text\n",          // id not a number
      "[strings]\n65248\n",               // no '='
      "[form A]\nnodot = 1\n",            // no property
      "[form A]\na.b = \"open\n",         // unterminated quote
      "[form A]\na.b = \"bad \\q\"\n",    // unknown escape
      "[other]\n",                        // unknown section
  };
  for (const char* text : broken) {
    try {
      Module::parse(text, "test.res");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const resources::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("test.res, line "), std::string::npos) << e.what();
    }
  }
}

TEST(ResourceModule, CurrentModuleProvidesLibraryTexts) {
  auto m = std::make_shared<const Module>(Module::parse("[strings]\n65296 = Lesefehler\n65248 = Titel\n"));
  resources::setCurrent(m);
  resources::installTextProvider();
  EXPECT_EQ(resources::text(65248), "Titel");
  EXPECT_EQ(resources::text(65297), "Stream write error");  // built-in fallback
  EXPECT_EQ(resources::text(12345), "");
  try {
    texts::raise(texts::StreamReadError);
    FAIL();
  } catch (const texts::Error& e) {
    EXPECT_STREQ(e.what(), "Lesefehler");
  }
  resources::setCurrent(nullptr);
  texts::setProvider(nullptr);
}

}  // namespace
