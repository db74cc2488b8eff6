#include "textedit/gxt/gxt_names.h"


#include "platform/codepage/codepage.h"
#include "textedit/gxt/crc32.h"

namespace gxt {

std::string NormaliseName(std::string_view name) {
  return codepage::toUpper(name.substr(0, kMaxNameLength));
}

std::string StoredTableName(std::string_view name) {
  return codepage::toUpper(name.substr(0, kMaxStoredTableNameLength));
}

std::string UpperCase(std::string_view text) { return codepage::toUpper(text); }

std::uint32_t EntryHash(std::string_view name) {
  std::string n = NormaliseName(name);
  return GXTHasher.Calculate(n.data(), static_cast<std::int32_t>(n.size()), 0xFFFFFFFFu);
}

std::string HashToText(std::uint32_t hash) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = kDigits[hash & 0xF];
  return out;
}

}  // namespace gxt
