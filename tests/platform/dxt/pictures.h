#pragma once
// Test pictures (B,G,R,A, top row first) and their error measure.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dxttest {

// Smooth colour and alpha ramps with a soft circle: what textures look like.
inline std::vector<std::uint8_t> smoothPicture(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p[(static_cast<std::size_t>(y) * w + x) * 4];
      const double fx = double(x) / w, fy = double(y) / h;
      const double ring = 0.5 + 0.5 * std::sin(10.0 * std::hypot(fx - 0.5, fy - 0.5));
      px[0] = static_cast<std::uint8_t>(255 * fx);
      px[1] = static_cast<std::uint8_t>(255 * fy);
      px[2] = static_cast<std::uint8_t>(255 * ring);
      px[3] = static_cast<std::uint8_t>(255 * (1.0 - fx * fy));
    }
  return p;
}

// Blocky colours with hard edges and an alpha cut-out, like decals and fonts.
inline std::vector<std::uint8_t> decalPicture(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool inside = ((x / 8) + (y / 8)) % 3 != 0;
      px[0] = inside ? 40 : 200;
      px[1] = static_cast<std::uint8_t>(inside ? 180 : 60);
      px[2] = static_cast<std::uint8_t>(120 + (x % 16) * 4);
      px[3] = inside ? 255 : 0;
    }
  return p;
}

// A HUD icon like the games' radar and menu pictures: a disc of strong
// colour with a white outline on a transparent black background; the
// outline fades out over its outer pixel.
inline std::vector<std::uint8_t> hudPicture(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
  const double radius = std::min(w, h) / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p[(static_cast<std::size_t>(y) * w + x) * 4];
      const double inside = radius - std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);  // pixels inside the rim
      if (inside <= 0) continue;  // transparent black
      const double fx = double(x) / w, fy = double(y) / h;
      const bool outline = inside < 2.5;
      px[0] = static_cast<std::uint8_t>(outline ? 255 : 30 + 60 * fy);
      px[1] = static_cast<std::uint8_t>(outline ? 255 : 40 + 140 * fx);
      px[2] = static_cast<std::uint8_t>(outline ? 255 : 230);
      px[3] = static_cast<std::uint8_t>(255 * std::min(1.0, inside));
    }
  return p;
}

// Peak signal-to-noise ratio in dB of B, G and R over the pixels that show:
// those whose alpha in `source` is not 0.
inline double visiblePsnr(const std::vector<std::uint8_t>& source, const std::vector<std::uint8_t>& decoded) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < source.size() && i + 3 < decoded.size(); i += 4) {
    if (source[i + 3] == 0) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      const double d = double(source[i + c]) - double(decoded[i + c]);
      sum += d * d;
    }
    n += 3;
  }
  if (n == 0 || sum == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

// Root-mean-square error of each channel B, G, R, A.
struct Rmse {
  double channel[4];
  double max() const {
    double m = 0;
    for (double c : channel) m = std::max(m, c);
    return m;
  }
  std::string text() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "B %.2f G %.2f R %.2f A %.2f", channel[0], channel[1], channel[2],
                  channel[3]);
    return buf;
  }
};

inline Rmse rmse(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum[4] = {};
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = double(a[i]) - double(b[i]);
    sum[i % 4] += d * d;
  }
  Rmse r{};
  const double n = double(a.size() / 4);
  for (int c = 0; c < 4; ++c) r.channel[c] = std::sqrt(sum[c] / n);
  return r;
}

}  // namespace dxttest
