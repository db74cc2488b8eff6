#pragma once
// Conversion between the code page's bytes and QString for display and
// editing. Header-only so that the byte-level code page stays free of Qt.

#include <QList>
#include <QString>
#include <string>
#include <string_view>

#include "platform/codepage/codepage.h"

namespace codepage {

inline QString toQString(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    char32_t u = toUnicode(static_cast<std::uint8_t>(c));
    out.append(QChar(static_cast<char16_t>(u)));  // every mapped code point is in the BMP
  }
  return out;
}

// The text's own UTF-16, viewed without a copy.
inline std::u16string_view utf16Of(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Characters the code page cannot hold become '?', as the system's own
// conversion does; `unheld`, when given, gathers them to be told.
inline std::string fromQString(QStringView text, Unheld* unheld = nullptr) {
  std::string out;
  appendFromUtf16(out, utf16Of(text), '?', unheld);
  return out;
}

}  // namespace codepage
