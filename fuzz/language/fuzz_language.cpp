// Language modules as quilletedit loads them: the bytes are the French module
// file beside the program. Loading either refuses the file and leaves the
// program's texts current, or makes the module current; every text of the
// program then reads without fault, and library errors take their texts
// from it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/resources/resource_module.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "textedit/ui/language.h"
#include "textedit/ui/program_resources.h"

namespace {

std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/fuzz-language-XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  g_folder = tmpl;
  quillet::SetProgramFilePathForTesting(QString::fromStdString(g_folder + "/quilletedit"));
  quillet::InstallProgramResources();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  stream::writeFileAtomic(g_folder + "/quilletedit.FRA", std::span<const std::uint8_t>(data, size));
  auto french = quillet::LanguageLocale(2);
  quillet::ModuleHandle loaded = quillet::LoadLanguageModule(*french);
  if (resources::current() != (loaded ? loaded : resources::programModule())) std::abort();
  for (const auto& entry : resources::programModule()->strings()) (void)quillet::ResText(static_cast<quillet::TextId>(entry.first));
  try {
    texts::raise(texts::FileOpenError, {"a.gxt", "No such file"});
  } catch (const texts::Error&) {
  }
  quillet::SwitchResourceModule(resources::programModule());
  return 0;
}
