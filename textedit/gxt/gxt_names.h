#pragma once
// Name rules shared by every table and entry: names are upper-cased with the
// code page and cut to 8 characters; an entry's key is the hash of that form.

#include <cstdint>
#include <string>
#include <string_view>

namespace gxt {

constexpr std::size_t kMaxNameLength = 8;
// A table's directory slot keeps 7 characters and a terminator.
constexpr std::size_t kMaxStoredTableNameLength = 7;

// Upper-cased (Windows-1252) and cut to its first 8 characters.
std::string NormaliseName(std::string_view name);
// A table name as the file's directory keeps it: normalised and cut to its
// first 7 characters, so that the name survives a save and reopen.
std::string StoredTableName(std::string_view name);
// Upper-cased without the cut, as value searches compare.
std::string UpperCase(std::string_view text);
// CRC-32/JAMCRC of the normalised name.
std::uint32_t EntryHash(std::string_view name);
// A hash as 8 upper-case hexadecimal digits.
std::string HashToText(std::uint32_t hash);

}  // namespace gxt
