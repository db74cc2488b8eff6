// The names file on disk is only rewritten when its content changed, and a
// file that is not in the names format is never replaced.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/stream/file_io.h"
#include "tests/support/test_helpers.h"
#include "textedit/ui/names_ini.h"

namespace fs = std::filesystem;
using quillet::TNamesIni;

namespace {

fs::path writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

std::string bytesOf(const fs::path& p) {
  auto b = stream::readFile(p.string());
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST(NamesFileKept, LeadingUtf8ByteOrderMarkIsSkipped) {
  fs::path dir = test_helpers::freshDir(TEST_BINARY_DIR, "names_bom");
  fs::path p = writeBytes(dir / "bom.ini", "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\n");
  TNamesIni ini(p.string());
  EXPECT_FALSE(ini.Unreadable());
  EXPECT_EQ(ini.ReadString("MAIN", "7642DF2F"), "MAIN");
  // Unchanged content: the file keeps its own bytes, mark included.
  ini.UpdateFile();
  EXPECT_EQ(bytesOf(p), "\xEF\xBB\xBF[MAIN]\r\n7642DF2F=MAIN\r\n");
}

TEST(NamesFileKept, WrittenOnlyWhenContentChanged) {
  fs::path dir = test_helpers::freshDir(TEST_BINARY_DIR, "names_changed");
  // Written by hand: LF line ends, a comment, blanks around "=".
  const std::string own = "; mine\n[MAIN]\n7642df2f = MAIN\n";
  fs::path p = writeBytes(dir / "own.ini", own);
  TNamesIni ini(p.string());
  ini.UpdateFile();
  EXPECT_EQ(bytesOf(p), own);
  ini.WriteString("MAIN", "00000001", "ONE");
  ini.UpdateFile();
  EXPECT_EQ(bytesOf(p), "[MAIN]\r\n7642df2f=MAIN\r\n00000001=ONE\r\n\r\n");
  // Taking the change back is a change against what is on disk now.
  ini.DeleteKey("MAIN", "00000001");
  ini.UpdateFile();
  EXPECT_EQ(bytesOf(p), "[MAIN]\r\n7642df2f=MAIN\r\n\r\n");

  // A names object without a file writes its first content, even an empty one.
  fs::path fresh = dir / "fresh.ini";
  TNamesIni none(fresh.string());
  none.UpdateFile();
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_EQ(bytesOf(fresh), "");
}

TEST(NamesFileKept, TextNotInTheNamesFormatIsNeverReplaced) {
  fs::path dir = test_helpers::freshDir(TEST_BINARY_DIR, "names_foreign");
  struct Case {
    const char* what;
    std::string bytes;
    bool unreadable;
  };
  const Case cases[] = {
      {"notes without sections", "remember to back up\r\nkey=value\r\n", true},
      {"lines before the first section", "stray\r\n[MAIN]\r\n7642DF2F=MAIN\r\n", true},
      {"binary", std::string("\x00\x01\x02[x", 5), true},
      {"a UTF-16 byte-order mark", std::string("\xFF\xFE[\0M\0]\0", 8), true},
      {"empty", "", false},
      {"comments and blank lines only", "; nothing yet\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path p = writeBytes(dir / "foreign.ini", c.bytes);
    TNamesIni ini(p.string());
    EXPECT_EQ(ini.Unreadable(), c.unreadable);
    ini.WriteString("MAIN", "7642DF2F", "MAIN");
    ini.UpdateFile();
    EXPECT_EQ(bytesOf(p), c.unreadable ? c.bytes : "[MAIN]\r\n7642DF2F=MAIN\r\n\r\n");
  }
}

// The names file is replaced only while it still holds what was read or last
// written: one changed by another program, or a file saved over it, is kept
// from then on; one that appeared where there was none is someone else's; a
// file removed since is written anew, nothing being lost.
TEST(NamesFileKept, WrittenOnlyWhileStillTheFileRead) {
  fs::path dir = test_helpers::freshDir(TEST_BINARY_DIR, "names_replaced");
  const std::string read = "[MAIN]\r\n7642DF2F=MAIN\r\n\r\n";
  const std::string gxt("\x04\x00\x08\x00TABL\x0c\x00\x00\x00", 12);
  struct Case {
    const char* what;
    std::optional<std::string> atRead;   // the file when the object is made
    std::optional<std::string> atWrite;  // the file when it is to be written
    bool written;
  };
  const Case cases[] = {
      {"unchanged", read, read, true},
      {"a GXT file saved over it", read, gxt, false},
      {"edited by hand, same size", read, "[MAIN]\r\n7642DF2F=MAIX\r\n\r\n", false},
      {"removed since", read, std::nullopt, true},
      {"appeared since", std::nullopt, gxt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path p = dir / "ja.ini";
    fs::remove(p);
    if (c.atRead) writeBytes(p, *c.atRead);
    TNamesIni ini(p.string());
    fs::remove(p);
    if (c.atWrite) writeBytes(p, *c.atWrite);
    ini.WriteString("MAIN", "00000001", "ONE");
    EXPECT_EQ(ini.UpdateFile(), c.written);
    const std::string mine = c.atRead ? "[MAIN]\r\n7642DF2F=MAIN\r\n00000001=ONE\r\n\r\n" : "[MAIN]\r\n00000001=ONE\r\n\r\n";
    EXPECT_EQ(fs::exists(p) ? bytesOf(p) : std::string("(none)"), c.written ? mine : c.atWrite.value_or("(none)"));
    // Once kept, it stays kept, and that is not said again.
    ini.WriteString("MAIN", "00000002", "TWO");
    EXPECT_TRUE(ini.UpdateFile());
    // A change written by the object itself still counts as what it holds.
    if (c.written) {
      EXPECT_NE(bytesOf(p).find("00000002=TWO"), std::string::npos);
    } else {
      EXPECT_EQ(bytesOf(p), *c.atWrite);
    }
  }
}
