// txddump: prints a texture dictionary as the editor reads it, and writes
// the bundled demo dictionary.
//   txddump FILE.txd
//   txddump --write-demo FILE.txd

#include <cstdio>
#include <exception>
#include <string>

#include "demo_dictionary.h"
#include "platform/stream/file_io.h"
#include "texeditor/txd/txd_file.h"

namespace {

// Names are bytes of the games' code page: ASCII is printed as it is, any
// other byte as \xNN, so the dump shows exactly what is stored.
std::string printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

const char* compressionName(std::uint8_t dxt) {
  switch (dxt) {
    case 0: return "none";
    case 1: return "DXT1";
    case 3: return "DXT3";
    case 5: return "DXT5";
    default: return "DXT?";
  }
}

int dump(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  txd::TxdFrame frame;
  try {
    bytes = stream::readFile(path, txd::kMaxDictionaryFileSize);
    frame = txd::readtxdframe(bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
    return 1;
  }
  if (frame.version) {
    const std::uint32_t v = *frame.version;
    const auto& target = txd::kGameTargets[static_cast<std::size_t>(txd::gametarget(v))];
    std::printf("%s: version word %08X (%s), %s\n", path.c_str(), v,
                target.version == v ? target.name : "none of the game targets", txd::versiontext(v).c_str());
  } else {
    std::printf("%s: no version word\n", path.c_str());
  }
  if (frame.empty) {
    std::printf("no images inside.\n");
    return 0;
  }
  std::printf("%d textures\n", frame.count);

  stream::MemoryStream s(std::move(bytes));
  const txd::TxdTextures read = txd::readtxdtextures(std::move(s), frame);
  for (std::size_t i = 0; i < read.textures.size(); ++i) {
    const txd::Ttxdimagepack& t = *read.textures[i];
    std::printf("%4zu %-32s alpha %-32s flag %u  %4dx%-4d %2d bit  %s  mips %u\n", i,
                printable(t.texturename).c_str(), printable(t.alphaname).c_str(), t.hasalpha, t.bitmap.width(),
                t.bitmap.height(), t.bitmap.bitsPerPixel(), compressionName(t.dxt), t.mipmapcount);
  }
  if (read.complete) return 0;
  std::string why = "stopped";
  if (read.error) {
    try {
      std::rethrow_exception(read.error);
    } catch (const std::exception& e) {
      why = e.what();
    }
  }
  std::fprintf(stderr, "%s: %zu of %d textures read: %s\n", path.c_str(), read.textures.size(), frame.count,
               why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Every error ends the tool with its message and status 1, none aborts it.
  try {
    if (argc == 3 && std::string(argv[1]) == "--write-demo") {
      writeDemoDictionary(argv[2]);
      return 0;
    }
    if (argc != 2) {
      std::fprintf(stderr, "usage: txddump FILE.txd | txddump --write-demo FILE.txd\n");
      return 2;
    }
    return dump(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "txddump: unexpected error\n");
  }
  return 1;
}
