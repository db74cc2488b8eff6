#include "demo_dictionary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "texeditor/imageio/dxt_compress.h"
#include "texeditor/txd/txd_file.h"

namespace {

using bitmap::PixelFormat;

struct Rgba {
  int r, g, b, a = 255;
};

std::uint8_t clamp8(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

// A 32-bit picture (B, G, R, A) painted pixel by pixel.
bitmap::Bitmap paint(int w, int h, const std::function<Rgba(int x, int y)>& colour) {
  bitmap::Bitmap b(w, h, PixelFormat::Bit32);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = b.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const Rgba c = colour(x, y);
      row[x * 4 + 0] = clamp8(c.b);
      row[x * 4 + 1] = clamp8(c.g);
      row[x * 4 + 2] = clamp8(c.r);
      row[x * 4 + 3] = clamp8(c.a);
    }
  }
  return b;
}

double distance(int x, int y, double cx, double cy) { return std::hypot(x + 0.5 - cx, y + 0.5 - cy); }

std::unique_ptr<txd::Ttxdimagepack> texture(const std::string& name, bool alpha) {
  auto t = std::make_unique<txd::Ttxdimagepack>();
  t->texturename = name;
  t->hasalpha = alpha ? 1 : 0;
  if (alpha) t->alphaname = txd::makealphaname(name);
  return t;
}

// A picture and its compressed form, as an import makes them.
std::unique_ptr<txd::Ttxdimagepack> compressed(const std::string& name, std::uint8_t dxt, bool alpha,
                                               bitmap::Bitmap picture) {
  auto t = texture(name, alpha);
  t->dxt = dxt;
  t->bitmap = std::move(picture);
  imageio::compressdxtimage(t->hasalpha, dxt, t->bitmap, t->dxtdata);
  return t;
}

// Paint with panel seams, a white stripe and light from above.
bitmap::Bitmap carBody() {
  return paint(512, 512, [](int x, int y) {
    const double light = 1.15 - 0.35 * y / 512.0;
    Rgba c{static_cast<int>(170 * light), static_cast<int>(20 * light), static_cast<int>(28 * light)};
    const int stripe = (x + y) % 512;
    if (stripe > 220 && stripe < 292) c = {static_cast<int>(235 * light), static_cast<int>(235 * light),
                                          static_cast<int>(230 * light)};
    if (x % 128 < 3 || y % 128 < 3) c = {25, 8, 10};
    if ((x % 128 == 12 || x % 128 == 116) && y % 16 == 8) c = {200, 200, 205};  // rivets
    return c;
  });
}

// Tinted glass, see-through, with two reflections and a black frame.
bitmap::Bitmap carWindows() {
  return paint(256, 128, [](int x, int y) {
    if (x < 6 || y < 6 || x >= 250 || y >= 122) return Rgba{10, 10, 12, 255};
    const int d = (x - 2 * y + 512) % 160;
    if (d < 14 || (d > 30 && d < 36)) return Rgba{220, 235, 250, 210};
    return Rgba{40, 70 + y / 4, 110, 120};
  });
}

// A tyre around a rim with five spokes; outside the tyre is transparent.
bitmap::Bitmap wheel() {
  return paint(128, 128, [](int x, int y) {
    const double r = distance(x, y, 64, 64);
    const double angle = std::atan2(y + 0.5 - 64, x + 0.5 - 64);
    if (r > 61) return Rgba{0, 0, 0, 0};
    if (r > 46) {
      const bool tread = static_cast<int>((angle + M_PI) * 24 / M_PI) % 2 == 0 && r > 56;
      return tread ? Rgba{18, 18, 18} : Rgba{45, 45, 48};
    }
    if (r < 10) return Rgba{90, 90, 95};
    const bool spoke = std::fmod(angle + 2 * M_PI, 2 * M_PI / 5) < 0.35;
    if (r < 40 && !spoke) return Rgba{30, 30, 34};
    const double shine = 150 + 90 * std::cos(angle - 0.8);
    return Rgba{static_cast<int>(shine), static_cast<int>(shine), static_cast<int>(shine + 8)};
  });
}

// Seat cloth: a checker with stitching.
bitmap::Bitmap interior() {
  return paint(256, 256, [](int x, int y) {
    if (x % 64 == 0 || y % 64 == 0) return Rgba{230, 210, 160};
    const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
    return dark ? Rgba{90, 60, 40} : Rgba{150, 115, 80};
  });
}

// A 16-bit A4R4G4B4 headlight glow, brightest and most opaque in the middle.
bitmap::Bitmap lights() {
  bitmap::Bitmap b(64, 64, PixelFormat::Bit16);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double f = std::max(0.0, 1.0 - distance(x, y, 32, 32) / 32);
      const auto a = static_cast<std::uint32_t>(std::lround(15 * std::sqrt(f)));
      const std::uint32_t r = 15, g = static_cast<std::uint32_t>(std::lround(9 + 6 * f));
      const auto bl = static_cast<std::uint32_t>(std::lround(15 * f * f));
      b.setRawPixel(x, y, a << 12 | r << 8 | g << 4 | bl);
    }
  return b;
}

// A 16-bit R5G6B5 badge: a gold diamond on navy.
bitmap::Bitmap badge() {
  bitmap::Bitmap b(64, 32, PixelFormat::Bit16);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool diamond = std::abs(x - 32) / 2 + std::abs(y - 16) < 14;
      const bool edge = std::abs(x - 32) / 2 + std::abs(y - 16) == 13;
      const std::uint32_t r = edge ? 31 : diamond ? 30 : 2, g = edge ? 63 : diamond ? 50 : 6,
                          bl = edge ? 31 : diamond ? 4 : 14;
      b.setRawPixel(x, y, r << 11 | g << 5 | bl);
    }
  return b;
}

void setPalette(txd::Ttxdimagepack& t, const std::vector<Rgba>& entries) {
  for (std::size_t i = 0; i < entries.size() && i < 256; ++i) {
    t.palette[i * 4 + 0] = clamp8(entries[i].r);
    t.palette[i * 4 + 1] = clamp8(entries[i].g);
    t.palette[i * 4 + 2] = clamp8(entries[i].b);
    t.palette[i * 4 + 3] = clamp8(entries[i].a);
  }
}

// An 8-bit number plate: black border, blue band, seven block characters.
std::unique_ptr<txd::Ttxdimagepack> plate() {
  auto t = texture("plate", false);
  setPalette(*t, {{250, 250, 245}, {15, 15, 20}, {20, 50, 160}, {240, 200, 20}});
  t->bitmap = bitmap::Bitmap(128, 32, PixelFormat::Bit8);
  // "GRV 420": each character is 3 x 5 cells of 4 pixels, a bit per cell
  // from the top left.
  const std::uint16_t glyphs[7] = {0x796F, 0x6BAD, 0x5B6A, 0x0000, 0x5BC9, 0x73E7, 0x7B6F};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x) {
      std::uint8_t index = 0;
      if (x < 2 || y < 2 || x >= 126 || y >= 30) index = 1;
      else if (x < 16) index = (y > 8 && y < 14 && x > 5 && x < 11) ? 3 : 2;
      else if (y >= 6 && y < 26 && x >= 20) {
        const int c = (x - 20) / 15, cx = (x - 20) % 15;
        if (c < 7 && cx < 12) {
          const int bit = 14 - ((y - 6) / 4 * 3 + cx / 4);
          if (glyphs[c] >> bit & 1) index = 1;
        }
      }
      t->bitmap.scanLine(y)[x] = index;
    }
  return t;
}

// An 8-bit grille of shaded bars: a grey ramp as the palette.
std::unique_ptr<txd::Ttxdimagepack> grille() {
  auto t = texture("grille", false);
  std::vector<Rgba> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back({i, i, i + (255 - i) / 8});
  setPalette(*t, ramp);
  t->bitmap = bitmap::Bitmap(32, 32, PixelFormat::Bit8);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int inBar = y % 8;
      const int shade = inBar < 6 ? 250 - inBar * 35 : 12;
      t->bitmap.scanLine(y)[x] = static_cast<std::uint8_t>(x % 16 == 0 ? 40 : shade);
    }
  return t;
}

// A chrome disc with a diagonal shine; the corners are cut out.
bitmap::Bitmap chrome() {
  return paint(16, 16, [](int x, int y) {
    if (distance(x, y, 8, 8) > 8) return Rgba{0, 0, 0, 0};
    const int v = 120 + (x + y) * 8 - (x + y > 20 ? 120 : 0);
    return Rgba{v, v, v + 10};
  });
}

// A soft shadow: dark in the middle, fading to clear.
bitmap::Bitmap shadow() {
  return paint(4, 4, [](int x, int y) {
    const bool inner = x > 0 && x < 3 && y > 0 && y < 3;
    return Rgba{0, 0, 0, inner ? 200 : 60};
  });
}

}  // namespace

void writeDemoDictionary(const std::string& path) {
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> textures;
  textures.push_back(compressed("carbody", 1, false, carBody()));
  textures.push_back(compressed("carwindows", 3, true, carWindows()));
  textures.push_back(texture("wheel", true));
  textures.back()->bitmap = wheel();
  textures.push_back(texture("interior", false));
  textures.back()->bitmap = interior();
  textures.push_back(texture("lights", true));
  textures.back()->bitmap = lights();
  textures.push_back(texture("badge", false));
  textures.back()->bitmap = badge();
  textures.push_back(plate());
  textures.push_back(grille());
  textures.push_back(compressed("chrome", 1, true, chrome()));
  textures.push_back(texture("shadow", true));
  textures.back()->bitmap = shadow();
  txd::savetxdfile(path, textures, txd::kVersionSanAndreas);
}
