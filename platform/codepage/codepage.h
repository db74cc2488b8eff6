#pragma once
// The 8-bit code page of the games' text: Windows-1252. Every byte value
// 0..255 maps to exactly one Unicode code point and back, so text decoded for
// display and encoded again is byte for byte what was read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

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

// The character a UTF-8 sequence at the start of `utf8` stands for, and the
// sequence's length in bytes; nothing when the text is empty or begins with
// no UTF-8 (a stray continuation byte, a cut or overlong sequence, a
// surrogate).
struct Utf8Character {
  char32_t c = 0;
  std::size_t length = 0;
};
std::optional<Utf8Character> decodeUtf8(std::string_view utf8);

// UTF-8 text in the code page: each character becomes its byte. A character
// the code page cannot hold becomes `replacement`, and so does each byte of
// a sequence that is no UTF-8 (a stray continuation byte, a cut or
// overlong sequence, a surrogate). `replaced`, when given, is set when any
// was replaced and left alone otherwise.
std::string fromUtf8(std::string_view utf8, char replacement, bool* replaced = nullptr);

// True for a control character of the code page (C0, DEL and C1), which no
// name may carry: it would not show, or would break a line or a file name.
bool isControl(std::uint8_t b);

// The text with each control character replaced by `replacement`;
// `replaced`, when given, is set when any was replaced.
std::string replaceControls(std::string text, char replacement, bool* replaced = nullptr);

// The characters a conversion could not hold, each once, in the order they
// first came.
class Unheld {
 public:
  void add(char32_t c);
  const std::u32string& characters() const { return characters_; }
  bool empty() const { return characters_.empty(); }
  // The first `most` characters as UTF-8, each in double quotes, separated
  // by ", ", and "..." after them when there are more.
  std::string quotedList(std::size_t most = 40) const;

 private:
  std::u32string characters_;
  std::unordered_set<char32_t> seen_;
};

// Appends UTF-16 text to `out` in the code page, in one pass over its code
// units: each character becomes its byte, and one the code page cannot hold
// (a pair of surrogates counts as one character) becomes `replacement`, as
// does a surrogate without its partner (counted as U+FFFD). `unheld`, when
// given, gathers those characters.
void appendFromUtf16(std::string& out, std::u16string_view utf16, char replacement, Unheld* unheld = nullptr);

}  // namespace codepage
