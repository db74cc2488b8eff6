#include "platform/codepage/codepage.h"

#include <array>

namespace codepage {
namespace {

// 0x80..0x9F differ from Latin-1; the five bytes Windows leaves undefined map
// to the C1 control with the same number, which keeps the round trip exact.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

char32_t toUnicode(std::uint8_t b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

std::optional<std::uint8_t> fromUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  return std::nullopt;
}

std::uint8_t toUpper(std::uint8_t b) {
  if (b >= 'a' && b <= 'z') return b - 0x20;
  switch (b) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe ligature
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: break;
  }
  // Latin-1 lower-case letters a-grave..thorn, except the division sign.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return b - 0x20;
  return b;
}

std::string toUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(toUpper(static_cast<std::uint8_t>(c)));
  return out;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

std::optional<Utf8Character> decodeUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
  const std::uint8_t lead = byte(0);
  // The length the lead byte announces, and the least code point of that
  // length (a smaller one is an overlong form).
  std::size_t length = 0;
  char32_t c = 0, least = 0;
  if (lead < 0x80) {
    length = 1, c = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || length > utf8.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  return Utf8Character{c, length};
}

std::string fromUtf8(std::string_view utf8, char replacement, bool* replaced) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<Utf8Character> ch = decodeUtf8(utf8);
    // A byte of no UTF-8 stands for one character the code page cannot hold.
    const std::optional<std::uint8_t> b = ch ? fromUnicode(ch->c) : std::nullopt;
    if (b) {
      out.push_back(static_cast<char>(*b));
    } else {
      out.push_back(replacement);
      if (replaced) *replaced = true;
    }
    utf8.remove_prefix(ch ? ch->length : 1);
  }
  return out;
}

void Unheld::add(char32_t c) {
  if (seen_.insert(c).second) characters_.push_back(c);
}

std::string Unheld::quotedList(std::size_t most) const {
  std::string out;
  for (std::size_t i = 0; i < characters_.size() && i < most; ++i) {
    if (i > 0) out += ", ";
    out += '"';
    appendUtf8(out, characters_[i]);
    out += '"';
  }
  if (characters_.size() > most) out += ", ...";
  return out;
}

void appendFromUtf16(std::string& out, std::u16string_view utf16, char replacement, Unheld* unheld) {
  out.reserve(out.size() + utf16.size());
  const std::size_t size = utf16.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t unit = utf16[i];
    // Most text is ASCII or Latin-1, which the code page holds as it is.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      out.push_back(static_cast<char>(unit));
      continue;
    }
    char32_t c = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      c = 0xFFFD;  // a surrogate without its partner is no character
    }
    const std::optional<std::uint8_t> b = c == 0xFFFD ? std::nullopt : fromUnicode(c);
    if (b) {
      out.push_back(static_cast<char>(*b));
      continue;
    }
    out.push_back(replacement);
    if (unheld) unheld->add(c);
  }
}

bool isControl(std::uint8_t b) {
  const char32_t c = toUnicode(b);
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string replaceControls(std::string text, char replacement, bool* replaced) {
  for (char& c : text) {
    if (!isControl(static_cast<std::uint8_t>(c))) continue;
    c = replacement;
    if (replaced) *replaced = true;
  }
  return text;
}

}  // namespace codepage
