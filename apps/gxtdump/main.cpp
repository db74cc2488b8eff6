// gxtdump: prints a GXT file's tables and entries as the model reads them,
// and writes the bundled demo file.
//   gxtdump FILE.gxt
//   gxtdump --write-demo FILE.gxt

#include <cstdio>
#include <string>

#include "demo_file.h"
#include "platform/codepage/codepage.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "textedit/gxt/gxt_model.h"

namespace {

int dump(const std::string& path) {
  // A file that cannot be read at all ends the dump with its error.
  stream::MemoryStream s(stream::readFile(path, gxt::kMaxFileSize));
  gxt::TGXTFile file;
  int rc = 0;
  try {
    file.LoadFromStream(s);
  } catch (const std::exception& e) {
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
  // Every error ends the tool with its message and status 1, none aborts it.
  try {
    if (argc == 3 && std::string(argv[1]) == "--write-demo") {
      writeDemoFiles(argv[2]);
      return 0;
    }
    if (argc != 2) {
      std::fprintf(stderr, "usage: gxtdump FILE.gxt | gxtdump --write-demo FILE.gxt\n");
      return 2;
    }
    return dump(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "gxtdump: unexpected error\n");
  }
  return 1;
}
