#include "texeditor/ui/replaced_names.h"

#include <cstdio>

#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"

namespace tessary {
namespace {

std::string hexescape(unsigned value) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", value & 0xFFu);
  return hex;
}

// The length of the UTF-8 sequence at the start of `s`, 0 when it is none.
std::size_t sequencelength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b < 0xE0 ? 2 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xF0 && b < 0xF5 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  // Overlong forms and surrogates are no UTF-8 either.
  const auto second = static_cast<unsigned char>(n > 1 ? s[1] : 0);
  if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second >= 0xA0) || (b == 0xF0 && second < 0x90) ||
      (b == 0xF4 && second >= 0x90))
    return 0;
  return n;
}

}  // namespace

std::string readablename(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const std::size_t n = sequencelength(name);
    const auto b = static_cast<unsigned char>(name[0]);
    if (n == 0) {
      out += hexescape(b);  // a byte that is no UTF-8
      name.remove_prefix(1);
      continue;
    }
    const auto second = static_cast<unsigned char>(n > 1 ? name[1] : 0);
    if (n == 1 && (b < 0x20 || b == 0x7F)) {
      out += hexescape(b);
    } else if (n == 2 && b == 0xC2 && second < 0xA0) {
      out += hexescape(second);  // a C1 control, U+0080 to U+009F
    } else {
      out.append(name.substr(0, n));
    }
    name.remove_prefix(n);
  }
  return out;
}

void TReplacedNames::add(const std::string& from, const std::string& to) {
  lines_.push_back(texts::format(ResString(TextNameReplacedLine), {readablename(from), readablename(to)}));
}

void TReplacedNames::report() const {
  if (lines_.empty()) return;
  std::string list;
  for (const std::string& line : lines_) list += "\n" + line;
  dialogs::current().info(texts::format(ResString(TextNamesReplaced), {list}));
}

}  // namespace tessary
