#pragma once
// Reading back a TGA file the converter wrote. Kept apart from the window
// tests: the reader's "slots" field clashes with Qt's keyword macro.

#include <array>
#include <cstdint>
#include <string>

namespace convert_test {

// The first pixel a TGA file stores, as R, G, B, A; zeros when it is refused.
std::array<std::uint8_t, 4> firstTgaPixel(const std::string& path);

}  // namespace convert_test
