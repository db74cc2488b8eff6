// gxtdump: prints a GXT file's tables and entries as the model reads them,
// and writes the bundled demo file.
//   gxtdump FILE.gxt
//   gxtdump --write-demo FILE.gxt

#include <cstdio>
#include <string>

#include "demo_file.h"
#include "platform/codepage/codepage.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"

namespace {

int dump(const std::string& path) {
  gxt::TGXTFile file;
  int rc = 0;
  try {
    file.LoadFromFile(path);
  } catch (const texts::Error& e) {
    std::fprintf(stderr, "%s: %s (showing the tables read before the error)\n", path.c_str(), e.what());
    rc = 1;
  }
  std::printf("%s: header words %04X %04X, %d tables\n", path.c_str(), file.HeaderWord(0),
              file.HeaderWord(1), file.Count());
  for (int t = 0; t < file.Count(); ++t) {
    const gxt::TGXTTable* table = file.Tables(t);
    std::printf("[%s]%s %d entries\n", table->Name().c_str(), table->IsMain() ? " main" : "",
                table->Count());
    for (int i = 0; i < table->Count(); ++i) {
      const gxt::TGXTEntry* e = table->Entries(i);
      // Values are Windows-1252 bytes; the terminal wants UTF-8.
      std::printf("  %-8s %s\n", e->Name().c_str(), codepage::toUtf8(e->Value()).c_str());
    }
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write-demo") {
    try {
      writeDemoFiles(argv[2]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: gxtdump FILE.gxt | gxtdump --write-demo FILE.gxt\n");
    return 2;
  }
  return dump(argv[1]);
}
