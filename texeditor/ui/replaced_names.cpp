/*
 * Collects one formatted line for each replaced name and shows them all together in a single info
 * message. Each name first passes through readablename, so control characters and invalid bytes
 * appear as \xNN escapes. report does nothing when no line was added.
 */
#include "texeditor/ui/replaced_names.h"

#include <cstdio>
#include <optional>

#include "platform/codepage/codepage.h"
#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"

namespace tessary {
namespace {

// Writes the low byte as "\x" plus two upper-case hex digits, 4 characters that fit the 8-byte
// buffer with the terminator; callers pass values up to 0xFF.
std::string hexescape(unsigned value) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", value & 0xFFu);
  return hex;
}

}  // namespace

std::string readablename(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const std::optional<codepage::Utf8Character> ch = codepage::decodeUtf8(name);
    if (!ch) {
      out += hexescape(static_cast<unsigned char>(name[0]));  // a byte that is no UTF-8
      name.remove_prefix(1);
      continue;
    }
    // C0 controls, DEL and the C1 controls (U+0080 to U+009F) show as their
    // number.
    if (ch->c < 0x20 || (ch->c >= 0x7F && ch->c <= 0x9F))
      out += hexescape(static_cast<unsigned>(ch->c));
    else
      out.append(name.substr(0, ch->length));
    // Advances by the whole decoded character, so U+0085, stored as the two bytes C2 85, becomes
    // the single escape \x85.
    name.remove_prefix(ch->length);
  }
  return out;
}

void TReplacedNames::add(const std::string& from, const std::string& to) {
  lines_.push_back(texts::format(ResString(TextNameReplacedLine), {readablename(from), readablename(to)}));
}

void TReplacedNames::report() const {
  if (lines_.empty()) return;
  std::string list;
  // Each line starts with a newline, so the list begins on its own line below the message's text.
  for (const std::string& line : lines_) list += "\n" + line;
  dialogs::current().info(texts::format(ResString(TextNamesReplaced), {list}));
}

}  // namespace tessary
