// Names files beside GXT files: any bytes read without fault, every key the
// reader lists can be looked up again, and the text written back reads as
// the same content.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/texts/texts.h"
#include "textedit/ui/names_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillet::TNamesIni ini("");
  ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& section : ini.ReadSections()) {
    if (!ini.SectionExists(section)) std::abort();
    for (const std::string& key : ini.ReadSection(section)) {
      if (!ini.ReadString(section, key)) std::abort();
      try {
        (void)quillet::KeyToHash(key);
      } catch (const texts::Error&) {
      }
    }
  }
  const std::string text = ini.GetText();
  quillet::TNamesIni again("");
  again.SetText(text);
  if (again.GetText() != text) std::abort();
  return 0;
}
