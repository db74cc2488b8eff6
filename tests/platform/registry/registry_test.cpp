#include "platform/registry/registry.h"

#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "tests/platform/registry/registry_fixture.h"
#include "tests/support/failing_file_system.h"

using registry::Registry;
using registry::Root;
using registry::ValueType;

using RegistryStore = RegistryFolder;

TEST_F(RegistryStore, ValuesPersistPerHiveAndAcrossObjects) {
  {
    Registry reg;
    ASSERT_TRUE(reg.openKey("Software\\Corvane Software\\Quillet Editor", true));
    reg.writeInteger("Language", -2);
    reg.writeString("OldAssoc", "Some.Type");
    ASSERT_TRUE(reg.openKey("TfrmQuillet", true));  // relative to the open key
    EXPECT_EQ(reg.currentPath(), "Software\\Corvane Software\\Quillet Editor\\TfrmQuillet");
    reg.writeInteger("Width", 640);
  }
  Registry cr(Root::ClassesRoot);
  ASSERT_TRUE(cr.openKey(".gxt", true));
  cr.writeString("", "QuilletEdit.GXTFile");

  Registry reg;
  ASSERT_TRUE(reg.openKey("\\software\\corvane software\\quillet editor", false));
  EXPECT_EQ(reg.currentPath(), "Software\\Corvane Software\\Quillet Editor");
  EXPECT_EQ(reg.readInteger("Language"), -2);
  EXPECT_EQ(reg.readString("oldassoc"), "Some.Type");
  EXPECT_EQ(reg.keyNames(), std::vector<std::string>{"TfrmQuillet"});
  EXPECT_FALSE(reg.keyExists(".gxt"));
  EXPECT_TRUE(Registry(Root::ClassesRoot).keyExists("\\.gxt"));
  EXPECT_NE(hiveText(Root::CurrentUser).find("\"Language\"=dword:fffffffe\n"), std::string::npos);
  EXPECT_NE(hiveText(Root::ClassesRoot).find("[HKEY_CLASSES_ROOT\\.gxt]\n@=\"QuilletEdit.GXTFile\"\n"),
            std::string::npos);
}

TEST_F(RegistryStore, OpenWithoutCreateAndDeleteWithSubkeys) {
  Registry reg;
  EXPECT_FALSE(reg.openKey("Software\\Missing", false));
  EXPECT_FALSE(reg.hasCurrentKey());
  EXPECT_FALSE(std::filesystem::exists(registry::hiveFile(Root::CurrentUser)));  // nothing written
  EXPECT_FALSE(reg.openKey("Software\\\\Double", true));
  EXPECT_FALSE(reg.openKey("Software\\", true));
  EXPECT_FALSE(reg.openKey(std::string(256, 'k'), true));

  ASSERT_TRUE(reg.openKey("A\\B\\C", true));
  reg.writeString("x", "1");
  EXPECT_TRUE(reg.keyExists("\\A\\B"));
  EXPECT_TRUE(reg.deleteKey("\\A\\B"));
  EXPECT_FALSE(reg.keyExists("\\A\\B\\C"));
  EXPECT_TRUE(reg.keyExists("\\A"));
  EXPECT_FALSE(reg.deleteKey("\\A\\B"));
  // The open key is gone: writing to it fails like a write to a deleted key.
  EXPECT_THROW(reg.writeString("x", "2"), texts::Error);
}

TEST_F(RegistryStore, TypeChecksRaiseTheRegistryErrors) {
  Registry reg;
  ASSERT_TRUE(reg.openKey("K", true));
  reg.writeInteger("n", 5);
  reg.writeString("s", "5");
  EXPECT_EQ(reg.readString("missing"), "");
  EXPECT_FALSE(reg.valueExists("missing"));
  EXPECT_EQ(reg.dataType("n"), ValueType::Number);
  EXPECT_EQ(reg.dataType("s"), ValueType::String);
  auto message = [](auto f) {
    try {
      f();
    } catch (const texts::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { reg.readString("n"); }), "Invalid data type for 'n'");
  EXPECT_EQ(message([&] { reg.readInteger("s"); }), "Invalid data type for 's'");
  EXPECT_EQ(message([&] { reg.readInteger("missing"); }), "Invalid data type for 'missing'");
  // A value is replaced together with its type.
  reg.writeString("n", "now text");
  EXPECT_EQ(reg.readString("n"), "now text");

  Registry closed;
  EXPECT_EQ(message([&] { closed.writeString("v", "x"); }), "Failed to set data for 'v'");
}

TEST_F(RegistryStore, FailedStoreRaisesAndKeepsTheFile) {
  Registry reg;
  ASSERT_TRUE(reg.openKey("K", true));
  reg.writeString("v", "old");
  std::string before = hiveText(Root::CurrentUser);
  test_support::setAtomicWriteFailure(true);
  EXPECT_THROW(reg.writeString("v", "new"), texts::Error);
  EXPECT_FALSE(reg.openKey("\\Other", true));
  test_support::setAtomicWriteFailure(false);
  EXPECT_EQ(hiveText(Root::CurrentUser), before);
  EXPECT_EQ(reg.readString("v"), "old");

  // A folder that cannot be made: no key can be created, nothing crashes.
  put(dir_ / "file", "x");
  ::setenv("GTA_REGISTRY_DIR", (dir_ / "file" / "sub").c_str(), 1);
  Registry elsewhere;
  EXPECT_FALSE(elsewhere.openKey("K", true));
  EXPECT_FALSE(elsewhere.keyExists("K"));
}

TEST_F(RegistryStore, DamagedFileIsKeptAsCopyBeforeRewrite) {
  std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"kept\"\n\x01\x02 junk\n";
  put(registry::hiveFile(Root::CurrentUser), damaged);
  Registry reg;
  ASSERT_TRUE(reg.openKey("K", false));
  EXPECT_EQ(reg.readString("v"), "kept");
  reg.writeInteger("w", 1);
  EXPECT_EQ(slurp(registry::hiveFile(Root::CurrentUser) + ".bad"), damaged);
  EXPECT_EQ(hiveText(Root::CurrentUser), "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"kept\"\n\"w\"=dword:00000001\n");
}

TEST_F(RegistryStore, TwoWritersKeepEachOthersValues) {
  Registry a, b;
  ASSERT_TRUE(a.openKey("K", true));
  ASSERT_TRUE(b.openKey("K", false));
  a.writeString("from a", "1");
  b.writeString("from b", "2");
  EXPECT_EQ(a.readString("from b"), "2");
  EXPECT_EQ(b.readString("from a"), "1");
}
