#include "platform/registry/registry_ini.h"

#include "platform/texts/texts.h"
#include "tests/platform/registry/registry_fixture.h"

using registry::Registry;
using registry::RegistryIniFile;
using registry::ValueType;

using RegistryIni = RegistryFolder;

namespace {
const char kKey[] = "Software\\Corvane Software\\Quillet Editor";
}

TEST_F(RegistryIni, NumbersReadFromNumbersOrDecimalText) {
  {
    Registry reg;
    ASSERT_TRUE(reg.openKey(std::string(kKey) + "\\TfrmQuillet", true));
    reg.writeInteger("dword", 258);
    reg.writeString("text", "-17");
    reg.writeString("plus", "+3");
    reg.writeString("not a number", "12px");
    reg.writeString("blank", "");
    reg.writeString("too big", "4294967296");
    reg.writeString("zero text", "0");
    reg.writeInteger("zero", 0);
  }
  RegistryIniFile ini(kKey);
  ASSERT_TRUE(ini.isOpen());
  struct Case {
    const char* ident;
    int expected;
  } cases[] = {{"dword", 258},       {"text", -17},  {"plus", 3},  {"not a number", 99},
               {"blank", 99},        {"too big", 99}, {"missing", 99}};
  for (const auto& c : cases) EXPECT_EQ(ini.readInteger("TfrmQuillet", c.ident, 99), c.expected) << c.ident;
  EXPECT_EQ(ini.readInteger("No Such Section", "dword", 99), 99);
  EXPECT_FALSE(Registry().keyExists(std::string("\\") + kKey + "\\No Such Section"));  // reads create nothing

  EXPECT_FALSE(ini.readBool("TfrmQuillet", "zero text", true));
  EXPECT_FALSE(ini.readBool("TfrmQuillet", "zero", true));
  EXPECT_TRUE(ini.readBool("TfrmQuillet", "dword", false));
  EXPECT_TRUE(ini.readBool("TfrmQuillet", "missing", true));
  EXPECT_TRUE(ini.readBool("TfrmQuillet", "not a number", true));
}

TEST_F(RegistryIni, WritesKeepTheStoredType) {
  RegistryIniFile ini(kKey);
  ini.writeInteger("", "Language", 2);           // the key itself
  ini.writeInteger("TfrmQuillet", "Width", 640);  // creates the section
  {
    Registry reg;
    ASSERT_TRUE(reg.openKey(std::string(kKey) + "\\TfrmQuillet", false));
    reg.writeString("Height", "480");
  }
  ini.writeInteger("TfrmQuillet", "Height", 500);
  ini.writeInteger("TfrmQuillet", "Width", 700);
  ini.writeBool("TfrmQuillet", "actEditRememberNames_Checked", false);

  Registry reg;
  ASSERT_TRUE(reg.openKey(kKey, false));
  EXPECT_EQ(reg.dataType("Language"), ValueType::Number);
  ASSERT_TRUE(reg.openKey("TfrmQuillet", false));
  EXPECT_EQ(reg.dataType("Width"), ValueType::Number);
  EXPECT_EQ(reg.readInteger("Width"), 700);
  EXPECT_EQ(reg.readString("Height"), "500");
  EXPECT_EQ(reg.readString("actEditRememberNames_Checked"), "0");
  EXPECT_EQ(ini.readString("TfrmQuillet", "missing", "def"), "def");
}

TEST_F(RegistryIni, OtherTypesRaiseInvalidDataType) {
  put(dir_ / "HKEY_CURRENT_USER.reg",
      std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\") + kKey + "]\n\"Language\"=hex:01,00,00,00\n");
  RegistryIniFile ini(kKey);
  try {
    ini.readInteger("", "Language", 0);
    FAIL() << "no error";
  } catch (const texts::Error& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'Language'");
  }
}
