#pragma once
// The 8-bit code page of the games' text: Windows-1252. Every byte value
// 0..255 maps to exactly one Unicode code point and back, so text decoded for
// display and encoded again is byte for byte what was read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// The code point that byte b stands for.
char32_t toUnicode(std::uint8_t b);

// The byte for code point c, or nothing when the code page has no such byte.
std::optional<std::uint8_t> fromUnicode(char32_t c);

// Upper-casing of the code page: a..z and the Latin-1 letters that have an
// upper-case form inside the code page (for example 0xE9 -> 0xC9, 0x9A -> 0x8A,
// 0xFF -> 0x9F). Every other byte is returned unchanged.
std::uint8_t toUpper(std::uint8_t b);
std::string toUpper(std::string_view s);

// The code page's bytes as UTF-8, for terminals and message texts.
std::string toUtf8(std::string_view bytes);

// UTF-8 text in the code page: each character becomes its byte. A character
// the code page cannot hold becomes `replacement`, and so does each byte of
// a sequence that is no UTF-8 (a stray continuation byte, a cut or
// overlong sequence, a surrogate). `replaced`, when given, is set when any
// was replaced and left alone otherwise.
std::string fromUtf8(std::string_view utf8, char replacement, bool* replaced = nullptr);

}  // namespace codepage
