/*
 * Checks the shell command-line helpers: splitWindowsCommand against expected argv lists, and
 * desktopExec by reading its Exec output back through desktop_reader::expandExec, a parser
 * separate from the writer.
 */
#include "platform/shell/exec_line.h"

#include <gtest/gtest.h>

#include "tests/platform/shell/desktop_reader.h"

using shell::desktopExec;
using shell::splitWindowsCommand;
using Args = std::vector<std::string>;

// The cases expect 2n backslashes before a quote to give n backslashes with the quote toggling
// quoting, one backslash to give a literal quote, backslashes elsewhere to stay, and "" inside
// quotes to give one quote.
TEST(ExecLine, SplitsWindowsCommandLines) {
  struct Case {
    const char* command;
    Args args;
  } cases[] = {
      {"\"/opt/My Tools/quilletedit\" \"%1\"", {"/opt/My Tools/quilletedit", "%1"}},
      {"/opt/q/quilletedit %1", {"/opt/q/quilletedit", "%1"}},
      {"  \"C:\\Tools\\quilletedit.exe\"   \"%1\"  ", {"C:\\Tools\\quilletedit.exe", "%1"}},
      {"p a\\\\\"b c\" d", {"p", "a\\b c", "d"}},
      {"p a\\\"b \"x\"\"y\" c\\d", {"p", "a\"b", "x\"y", "c\\d"}},
      {"p \"\"", {"p", ""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitWindowsCommand(c.command), c.args) << c.command;
}

// The written Exec value is read back by the desktop's rules into exactly
// the program path, whatever characters the path holds.
TEST(ExecLine, DesktopExecQuotesEveryPathSafely) {
  EXPECT_EQ(desktopExec({"/opt/q/quilletedit", "%1"}), "/opt/q/quilletedit %f");
  EXPECT_EQ(desktopExec({"/opt/My Tools/quilletedit", "%1"}), "\"/opt/My Tools/quilletedit\" %f");
  // Each special character is written behind a doubled backslash, which the key-file pass halves
  // and the quoted pass then drops; %% reads back as one %.
  EXPECT_EQ(desktopExec({"/a$b\"c\\d%e`f", "%L"}), "\"/a\\\\$b\\\\\"c\\\\\\\\d%%e\\\\`f\" %f");
  const char* paths[] = {"/opt/q/quilletedit", "/opt/My Tools/quilletedit", "/t/$(rm -rf ~)/q",
                         "/t/a;b|c&d>e<f", "/t/%f %U %%/q", "/t/quote\"and'apos/q", "/t/back\\slash/q",
                         "/t/new\nline\ttab/q", "/t/~home*?#/q", "/t/`id`/q"};
  for (const char* p : paths) {
    auto argv = desktop_reader::expandExec(desktopExec({p, "%1", "--flag"}), "/data/my file.gxt");
    EXPECT_EQ(argv, (Args{p, "/data/my file.gxt", "--flag"})) << p;
  }
}
