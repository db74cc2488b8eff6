/*
 * Gives the image-file tests scratch storage on disk and small file builders. TempDir creates a
 * uniquely named folder under the system temporary folder and removes its whole tree when it is
 * destroyed, and file() builds paths inside that folder. writeBytes and readBytes move whole files
 * as raw bytes. tgaFile assembles a TGA file in memory, which tests then write out with
 * writeBytes.
 */
#pragma once
// Scratch folders and small file builders for the image-file tests.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace imageio_test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "imageio-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the string's own writable buffer is
    // passed; if it fails, the constructor throws and no object is left owning a path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // The error_code overload keeps the destructor from throwing, for instance when the folder is
    // already gone.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An 18-byte TGA header followed by `id` and `data`.
inline std::vector<std::uint8_t> tgaFile(std::uint8_t type, int width, int height, std::uint8_t depth,
                                         const std::vector<std::uint8_t>& data, std::uint8_t descriptor = 0,
                                         std::uint8_t colourMapType = 0, const std::vector<std::uint8_t>& id = {}) {
  // Bytes 3 to 11 (colour map spec and origin) stay zero. Width and height are stored low byte
  // first, so a width of 300 gives 44 then 1; bits above 16 are lost.
  std::vector<std::uint8_t> f(18, 0);
  f[0] = static_cast<std::uint8_t>(id.size());
  f[1] = colourMapType;
  f[2] = type;
  f[12] = static_cast<std::uint8_t>(width);
  f[13] = static_cast<std::uint8_t>(width >> 8);
  f[14] = static_cast<std::uint8_t>(height);
  f[15] = static_cast<std::uint8_t>(height >> 8);
  f[16] = depth;
  f[17] = descriptor;
  f.insert(f.end(), id.begin(), id.end());
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

}  // namespace imageio_test
