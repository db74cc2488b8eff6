#pragma once
#include <string>

// Writes the bundled demo dictionary: San Andreas textures of a small car in
// every kind the editor handles (32-bit with and without alpha, 16-bit with
// and without, 8-bit, DXT1 with and without alpha, DXT3), from 4 x 4 to
// 512 x 512 pixels, with patterns that show in a screenshot.
void writeDemoDictionary(const std::string& path);
