// Writes the seed models of fuzz_dff into the folder given as argument:
// small models of each game target built with the reader tests' builder.
#include <bit>
#include <fstream>
#include <string>

#include "tests/texeditor/dff/dff_builder.h"

using namespace dfftest;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  GeometrySpec g;
  g.flags = 0x02 | 0x04 | 0x08 | 0x10;
  g.uvs = {{std::bit_cast<std::uint32_t>(0.5f), 0.25f}, {0, 1.5f}};
  g.materials = {{{text("wall")}}, {{text("glass"), text("glass_a")}}, {}};
  g.binMesh = true;
  GeometrySpec plain;
  plain.materials = {{{text("plain")}}};
  const ClumpSpec c{2, {"body", "wheel"}, {g, plain}};
  const struct {
    const char* name;
    std::uint32_t stamp;
    bool surface;
  } games[] = {{"gta3", kStampGta3, true}, {"vc", kStampVc, false}, {"sa", kStampSa, false}};
  for (const auto& game : games) {
    const Bytes b = build({game.stamp, game.surface, {c}});
    std::ofstream(dir + "/" + game.name + ".dff", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  return 0;
}
