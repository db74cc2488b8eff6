// The command-line switches, each run as a separate process of the program
// on files made in the test: the files it writes, its exit status and what
// it says on standard error.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/stream/file_io.h"
#include "tests/texeditor/dff/dff_builder.h"
#include "tests/texeditor/txd/dictionary_fixtures.h"
#include "tests/texeditor/txd/real_dictionary_files.h"
#include "tests/texeditor/ui/cmdline_files.h"
#include "tests/texeditor/ui/compressed_natives.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/txd/txd_file.h"

namespace fs = std::filesystem;
using namespace cmdline_test;

namespace {

// `status` stays -1 when the program did not start, ran past the time limit or did not exit
// normally.
struct Outcome {
  int status = -1;
  std::string err;
};

// Each test runs the program in a fresh temporary folder of its own and checks what it left there.
class SwitchRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  std::string path(const std::string& name) const { return (dir_.path() + "/" + QString::fromStdString(name)).toStdString(); }
  // Creates any missing parent folders and writes atomically, then returns the full path for
  // passing to the program.
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string p = path(name);
    fs::create_directories(fs::path(p).parent_path());
    stream::writeFileAtomic(p, bytes);
    return p;
  }

  // Runs the program in the test's folder with these arguments.
  Outcome run(const QStringList& arguments) {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    // TESSARY_PROGRAM is the program's path, defined at build time.
    p.start(QStringLiteral(TESSARY_PROGRAM), arguments);
    Outcome r;
    if (!p.waitForStarted()) return r;
    // A run that waits for someone to answer never ends: the guard fails it.
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      r.err = "the program did not end";
      return r;
    }
    // A crash is reported as -1 instead of whatever exit code the process happened to leave.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = p.readAllStandardError().toStdString();
    return r;
  }

  // Every file below the test's folder with its bytes.
  std::map<std::string, Bytes> snapshot() const {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path().toStdString()))
      files[e.path().string()] = e.is_regular_file() ? stream::readFile(e.path().string()) : Bytes{};
    return files;
  }

  QTemporaryDir dir_;
};

using tessary_test::native32;

// Two textures of different sizes, one with alpha and one without, with distinct colours, so the
// name and the pixels of the second can be checked after a rewrite.
Bytes twoTextures(std::uint32_t version) {
  return txdtest::dictionaryFile(version, 8, {native32("wall", 4, 4, true, 0x80102030), native32("Brick", 8, 4, false, 0xFF405060)});
}

TEST_F(SwitchRun, SetTargetSwitchesInAnyCaseAndSpelling) {
  struct Case {
    const char* sw;
    std::uint32_t from, to;
  };
  const Case cases[] = {{"/SETTOVC", txd::kVersionSanAndreas, txd::kVersionGTAVC},
                        {"/settovc", txd::kVersionGTA3, txd::kVersionGTAVC},
                        {"--settosa", txd::kVersionGTAVC, txd::kVersionSanAndreas},
                        {"/SetToSa", txd::kVersionGTA3, txd::kVersionSanAndreas}};
  for (const Case& c : cases) {
    const std::string file = write("cars.txd", twoTextures(c.from));
    const Outcome r = run({c.sw, QString::fromStdString(file)});
    EXPECT_EQ(r.status, 0) << c.sw << r.err;
    EXPECT_EQ(versionOf(file), c.to) << c.sw;
    const auto read = readDictionary(file);
    ASSERT_EQ(read.size(), 2u) << c.sw;
    EXPECT_EQ(read[1]->texturename, "Brick");
    // (7, 3) is Brick's last pixel, which shows that the whole picture survived the rewrite.
    EXPECT_EQ(pixel(*read[1], 7, 3), 0xFF405060u);
  }
}

// A real dictionary that already belongs to the target game comes out byte for byte as it went in.
TEST_F(SwitchRun, SetTargetToADictionarysOwnGameGivesTheSameBytes) {
  const std::pair<const char*, txdtest::RealDictionary> cases[] = {{"/settovc", txdtest::consoleViceCity()},
                                                                   {"/settosa", txdtest::sanAndreasFormats()}};
  for (const auto& [sw, d] : cases) {
    const Bytes original = d.file();
    const std::string file = write("real.txd", original);
    const Outcome r = run({sw, QString::fromStdString(file)});
    EXPECT_EQ(r.status, 0) << sw << r.err;
    EXPECT_EQ(stream::readFile(file), original) << sw;
  }
}

// A version switch keeps each native's levels and the raster bits masked by 0x9000, and decodes to
// the same pixels and palette as the source.
TEST_F(SwitchRun, SetTargetKeepsTheLevelsOfUncompressedTextures) {
  struct Case {
    const char* sw;
    std::uint32_t from, to;
    std::vector<txdtest::Native> natives;
  };
  const Case cases[] = {
      {"/settovc", txd::kVersionSanAndreas, txd::kVersionGTAVC, {txdtest::sa8888("sky", 8, 3), txdtest::sa565("sand", 4, 2)}},
      {"/settosa", txd::kVersionGTA3, txd::kVersionSanAndreas, {txdtest::pal4WithLevels()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sw);
    const Bytes original = txdtest::dictionaryFile(c.from, 0, c.natives);
    const std::string file = write("levels.txd", original);
    const Outcome r = run({c.sw, QString::fromStdString(file)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(versionOf(file), c.to);
    const std::vector<Bytes> chunks = txdtest::nativeChunks(stream::readFile(file));
    ASSERT_EQ(chunks.size(), c.natives.size());
    // The source bytes are written to a second file so they can be decoded for comparison after
    // the converted file has replaced them.
    const auto before = readDictionary(write("before.txd", original));
    const auto after = readDictionary(file);
    ASSERT_EQ(after.size(), c.natives.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const txdtest::Native& n = c.natives[i];
      SCOPED_TRACE(n.name);
      // The byte at offset 109 of each native chunk is expected to count the base level plus the
      // further levels.
      EXPECT_EQ(chunks[i][109], 1 + n.levels.size());
      EXPECT_EQ(stream::loadU32(chunks[i].data() + 96) & 0x9000, n.raster & 0x9000);
      // A 4-bit palette becomes an 8-bit one of 1024 bytes, every level's
      // indices as they were.
      EXPECT_EQ(txdtest::furtherLevels(chunks[i], n.palette.empty() ? 0 : 1024), n.levels);
      EXPECT_TRUE(after[i]->bitmap == before[i]->bitmap);
      EXPECT_EQ(after[i]->palette, before[i]->palette);
    }
  }
}

// Each damaged input ends the run with status 1 and an error that names the file. No file in the
// folder changes, and no output is made.
TEST_F(SwitchRun, AnErrorOfADamagedDictionaryNamesTheFile) {
  Bytes counted = twoTextures(txd::kVersionSanAndreas);
  // Rewrites the 16-bit value at offset 24 to 3; the expected message reports that value as the
  // texture count against the 2 textures actually held.
  stream::storeU16(counted.data() + 24, 3);
  write("counted.txd", counted);
  const Bytes good = twoTextures(txd::kVersionGTA3);
  write("cut.txd", Bytes(good.begin(), good.begin() + 90));
  const std::pair<QStringList, std::string> cases[] = {
      {{"/settovc", "counted.txd"}, "tessary: counted.txd: The dictionary says 3 textures and holds 2."},
      {{"/settosa", "cut.txd"}, "tessary: cut.txd: The file ends inside the header of texture 1."},
      {{"/compress", "counted.txd", "out.txd"}, "tessary: counted.txd: The dictionary says 3 textures and holds 2."},
  };
  // Taken once the inputs are written, so every case must leave exactly these files with these
  // bytes.
  const auto before = snapshot();
  for (const auto& [arguments, message] : cases) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.status, 1) << arguments.join(' ').toStdString();
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(SwitchRun, ExtractWritesOneTgaPerTextureIntoAFolderBesideTheDictionary) {
  const std::string file = write("maps/cars.txd", twoTextures(txd::kVersionSanAndreas));
  Outcome r = run({"--extract", QString::fromStdString(file)});
  EXPECT_EQ(r.status, 0) << r.err;
  const Bytes wall = stream::readFile(path("maps/cars/wall.tga"));
  // An 18-byte header followed by 4 x 4 pixels of 4 bytes each.
  ASSERT_EQ(wall.size(), 18u + 4 * 4 * 4);
  // TGA image type 2 (uncompressed true-colour), and 32 bits per pixel at header byte 16.
  EXPECT_EQ(wall[2], 2);
  EXPECT_EQ(wall[16], 32);
  EXPECT_EQ(stream::loadU32(wall.data() + 18), 0x80102030u);
  EXPECT_EQ(stream::readFile(path("maps/cars/Brick.tga")).size(), 18u + 8 * 4 * 4);
  // Exactly five entries, so nothing else was written beside the dictionary.
  EXPECT_EQ(snapshot().size(), 5u);  // maps, cars.txd, cars, and the two pictures

  // A name without a folder lies in the current folder.
  write("here.txd", twoTextures(txd::kVersionGTA3));
  // A bare name is taken relative to the working folder, which `run` sets to the test's folder.
  r = run({"/EXTRACT", "here.txd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(path("here/wall.tga")));
  EXPECT_TRUE(fs::is_regular_file(path("here/Brick.tga")));
}

// Texture names holding a path part are refused by name and nothing is written for them, while the
// other textures are still extracted and the run ends non-zero.
TEST_F(SwitchRun, ExtractWritesNoFileForANameThatIsNoBareFileName) {
  const std::string file = write("d/cars.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8,
                                                                      {native32("../x", 4, 4, false, 1),
                                                                       native32("a/b", 4, 4, false, 2),
                                                                       native32("ok", 4, 4, false, 3)}));
  // The folder is created in advance so that a name taken as a path could actually be written,
  // which the test would then see.
  fs::create_directories(path("d/cars/a"));
  const Outcome r = run({"/extract", QString::fromStdString(file)});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("../x"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("a/b"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_regular_file(path("d/cars/ok.tga")));
  EXPECT_FALSE(fs::exists(path("d/x.tga")));
  EXPECT_FALSE(fs::exists(path("d/cars/a/b.tga")));
  EXPECT_EQ(snapshot().size(), 5u);  // d, cars.txd, cars, cars/a, ok.tga
}

dfftest::MaterialSpec named(const char* n) { return {{dfftest::text(n)}}; }

// A San Andreas model with one geometry that carries the given materials in order.
Bytes carModel(std::vector<dfftest::MaterialSpec> materials) {
  dfftest::GeometrySpec g;
  g.flags = 0x02 | 0x04;
  g.uvs = {{0, 0.25f}, {0x3F800000, 0.5f}};
  g.materials = std::move(materials);
  return dfftest::build({dfftest::kStampSa, false, {{1, {}, {g}}}});
}

// Texture names are lower-cased and duplicates dropped, so Wall and wall give one texture. The
// sub-folder named after the model is searched before the model's own folder. Each texture gets an
// alpha name of its name plus "a" and `hasalpha` 1, and the old car.txd is replaced.
TEST_F(SwitchRun, BuildTakesTheSubFolderTgaFirstAndMakesPlaceholdersForMissingOnes) {
  write("car.dff", carModel({named("Wall"), named("DOOR"), named("wall"), named("Glass")}));
  write("car/wall.tga", tga32(4, 4, 0xFFFF0000u));  // red, in the sub-folder
  write("wall.tga", tga32(4, 4, 0xFF0000FFu));      // blue, beside the model
  write("door.tga", tga32(8, 4, 0xFF00FF00u));
  write("car.txd", Bytes{1, 2, 3});  // replaced

  // A bare name: the model and its pictures are in the current folder.
  const Outcome r = run({"/build", "car.dff"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto read = readDictionary(path("car.txd"));
  ASSERT_EQ(read.size(), 3u);
  const char* names[] = {"wall", "door", "glass"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i]->texturename, names[i]);
    EXPECT_EQ(read[i]->alphaname, std::string(names[i]) + "a");
    EXPECT_EQ(read[i]->hasalpha, 1);
  }
  // Red, so the picture came from car/wall.tga and not from wall.tga beside the model.
  EXPECT_EQ(pixel(*read[0], 1, 1), 0xFFFF0000u);
  EXPECT_EQ(read[1]->bitmap.width(), 8);
  EXPECT_EQ(pixel(*read[1], 0, 0), 0xFF00FF00u);
  // No glass.tga exists, so Glass gets a 32 x 32 placeholder.
  EXPECT_EQ(read[2]->bitmap.width(), 32);
  EXPECT_EQ(read[2]->bitmap.height(), 32);
  EXPECT_EQ(versionOf(path("car.txd")), txd::kVersionSanAndreas);
}

// A picture the TGA reader refuses fails the build: the dictionary already
// there stays as it was, the run ends with 1 and says which file it was and
// why.
TEST_F(SwitchRun, BuildWithARefusedPictureWritesNothing) {
  write("m.dff", carModel({named("wall"), named("door")}));
  write("wall.tga", tga32(4, 4, 0xFFFF0000u));
  Bytes cut = tga32(4, 4, 0xFF00FF00u);
  // 30 bytes leave only 12 bytes of the 64 that the 4 x 4 pixels need after the 18-byte header.
  cut.resize(30);
  const std::string door = write("door.tga", cut);
  const Bytes old = twoTextures(txd::kVersionGTA3);
  write("m.txd", old);
  const Outcome r = run({"/build", "m.dff"});
  EXPECT_EQ(r.status, 1) << r.err;
  // The reader says why it refused the picture.
  EXPECT_NE(r.err.find("\"./door.tga\": it ends before the pixels of its 4 x 4 picture do."), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("door.tga"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("was not written"), std::string::npos) << r.err;
  // The old dictionary is left byte for byte as it was.
  EXPECT_EQ(stream::readFile(path("m.txd")), old);
}

// Texture names are in the games' code page, file names in UTF-8: /extract
// writes caf\xE9 as "café.tga" and a name holding a newline with '_' (and
// says so); /build finds "café.tga" for the model's caf\xE9.
TEST_F(SwitchRun, ExtractAndBuildConvertBetweenTextureAndFileNames) {
  write("d.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8,
                                         {native32("caf\xE9", 4, 4, false, 0xFF102030),
                                          native32("two\nlines", 4, 4, false, 0xFF405060)}));
  Outcome r = run({"/extract", "d.txd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(path("d/caf\xC3\xA9.tga")));
  EXPECT_TRUE(fs::exists(path("d/two_lines.tga")));
  // Exactly two files, the two converted names.
  EXPECT_EQ(std::distance(fs::directory_iterator(path("d")), fs::directory_iterator()), 2);
  EXPECT_NE(r.err.find("became \"two_lines\""), std::string::npos) << r.err;

  // The model names the texture in two cases; the checks below need only one texture named
  // caf\xE9, built from the UTF-8 named file.
  write("m.dff", carModel({named("CAF\xC9"), named("caf\xE9")}));
  write("caf\xC3\xA9.tga", tga32(4, 4, 0xFFFF0000u));
  r = run({"/build", "m.dff"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto read = readDictionary(path("m.txd"));
  ASSERT_GE(read.size(), 1u);
  const auto it = std::find_if(read.begin(), read.end(), [](const auto& t) { return t->texturename == "caf\xE9"; });
  ASSERT_NE(it, read.end());
  EXPECT_EQ((*it)->bitmap.width(), 4);
  EXPECT_EQ(pixel(**it, 0, 0), 0xFFFF0000u);
}

// Names holding a path part are never looked up as paths. Each gets a 32-pixel-wide placeholder,
// although matching pictures exist at those paths, and keeps its name unchanged.
TEST_F(SwitchRun, BuildLooksUpNoPictureOutsideItsFolders) {
  write("m/car.dff", carModel({named("../x"), named("a/b")}));
  write("x.tga", tga32(4, 4, 0xFF0000FFu));
  write("m/a/b.tga", tga32(4, 4, 0xFF0000FFu));
  write("m/car/a/b.tga", tga32(4, 4, 0xFF0000FFu));
  const Outcome r = run({"--build", QString::fromStdString(path("m/car.dff"))});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto read = readDictionary(path("m/car.txd"));
  ASSERT_EQ(read.size(), 2u);
  for (const auto& t : read) EXPECT_EQ(t->bitmap.width(), 32) << t->texturename;
  EXPECT_EQ(read[0]->texturename, "../x");
}

// A model with one material more than `txd::kMaxTextures` makes the build fail, names the limit
// and the one file left over, and leaves the old dictionary alone.
TEST_F(SwitchRun, BuildAtTheLimitAddsNothingMoreSaysSoAndWritesNothing) {
  std::vector<dfftest::MaterialSpec> materials;
  std::vector<std::string> names;
  for (int i = 0; i <= txd::kMaxTextures; ++i) names.push_back("t" + std::to_string(i));
  for (const std::string& n : names) materials.push_back({{dfftest::text(n)}});
  write("big.dff", carModel(materials));
  const Bytes old = twoTextures(txd::kVersionGTA3);
  write("big.txd", old);
  const Outcome r = run({"/build", "big.dff"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("2048 textures"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": 1 files"), std::string::npos) << r.err;
  EXPECT_EQ(stream::readFile(path("big.txd")), old);
}

TEST_F(SwitchRun, CompressThenExtractGivesPicturesCloseToTheOriginals) {
  // Within each 4 x 4 block the colours lie on one line, which DXT1 keeps
  // closely; the two block rows differ, so a picture upside down shows.
  auto colour = [](int x, int y) {
    // Red is 32 x, green is 32 on the top block row and 160 on the bottom one, and blue is 0x40.
    // For x = 3, y = 5 that gives red 96, green 160 and blue 64.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 32) << 16 | static_cast<std::uint32_t>(32 + (y / 4) * 128) << 8 |
           0x40u;
  };
  txdtest::Native n = native32("grad", 8, 8, false, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) stream::storeU32(n.data.data() + 4 * (y * 8 + x), colour(x, y));
  const std::string in = write("in.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8, {n}));
  Outcome r = run({"/compress", QString::fromStdString(in), "out.txd"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto packed = readDictionary(path("out.txd"));
  ASSERT_EQ(packed.size(), 1u);
  EXPECT_NE(packed[0]->dxt, 0);
  r = run({"/extract", "out.txd"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Bytes tga = stream::readFile(path("out/grad.tga"));
  // Extraction writes the compressed texture out as 32-bit uncompressed pixels.
  ASSERT_EQ(tga.size(), 18u + 8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Bottom row first in the file.
      const std::uint8_t* p = tga.data() + 18 + 4 * ((7 - y) * 8 + x);
      const std::uint32_t want = colour(x, y);
      // Each colour byte may be off by at most 24 after the DXT round trip.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], (want >> (8 * c)) & 0xFF, 24) << x << "," << y;
    }

  r = run({"/decompress", "out.txd", "back.txd"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto back = readDictionary(path("back.txd"));
  ASSERT_EQ(back.size(), 1u);
  // Decompressing gives a dictionary whose texture is stored uncompressed.
  EXPECT_EQ(back[0]->dxt, 0);
}

TEST_F(SwitchRun, CompressKeepsTheDataOfTexturesAlreadyCompressedAsTheirKind) {
  const std::vector<txdtest::Native> natives = compressed_test::mixedNatives();
  const std::string in = write("in.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 2, natives));
  const Outcome r = run({"/compress", QString::fromStdString(in), "out.txd"});
  ASSERT_EQ(r.status, 0) << r.err;
  compressed_test::expectKeptOrCompressed(natives, readDictionary(path("out.txd")));
}

// A compressed copy written over a device (one of the test's own, where the
// superuser may make one) or a named pipe: refused with the reason, and the
// device or pipe stays what it was.
TEST_F(SwitchRun, CompressOverADeviceOrANamedPipeIsRefused) {
  // A named pipe is always tested. A character device is added only when `mknod` succeeds, which
  // needs the privilege to make devices.
  write("in.txd", twoTextures(txd::kVersionSanAndreas));
  std::vector<std::string> targets{path("pipe.txd")};
  ASSERT_EQ(::mkfifo(targets[0].c_str(), 0600), 0);
  const std::string device = path("full.txd");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) targets.push_back(device);
  for (const std::string& target : targets) {
    struct stat before {}, after {};
    // `lstat` looks at the target itself. An unchanged mode and inode after the run show that it
    // was neither written through nor replaced.
    ASSERT_EQ(::lstat(target.c_str(), &before), 0);
    const Outcome r = run({"/compress", "in.txd", QString::fromStdString(target)});
    EXPECT_GT(r.status, 0) << target;
    EXPECT_NE(r.err.find("tessary: Cannot create file \"" + target + "\". Not a regular file"), std::string::npos)
        << r.err;
    ASSERT_EQ(::lstat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << target;
    EXPECT_EQ(after.st_ino, before.st_ino) << target;
  }
}

// A socket given to a switch is named for what it is, as a folder, a pipe or
// a device is: not taken for a missing file, and nothing is written.
TEST_F(SwitchRun, ASocketIsNoDictionaryNorModel) {
  const std::string socket = path("sock.txd");
  const tessary_test::BoundSocket bound(socket);
  ASSERT_TRUE(bound.bound());
  const auto before = snapshot();
  for (const char* sw : {"/settosa", "/extract", "/build", "/compress"}) {
    QStringList arguments{sw, QString::fromStdString(socket)};
    // /compress also needs an output name, so one is added for that switch.
    if (std::string(sw) == "/compress") arguments << "out.txd";
    const Outcome r = run(arguments);
    EXPECT_EQ(r.status, 1) << sw;
    // The whole of standard error is compared, so no other message may appear.
    EXPECT_EQ(r.err, "tessary: Cannot open file \"" + socket + "\". Not a regular file\n") << sw;
    EXPECT_EQ(snapshot(), before) << sw;
  }
}

// Every kind of bad input or bad argument ends with a status above zero, which also rules out a
// timeout or a crash, prints an error starting with "tessary: ", and leaves the folder exactly as
// it was.
TEST_F(SwitchRun, EveryFailureEndsNonZeroWithTheReasonAndWritesNothing) {
  const Bytes good = twoTextures(txd::kVersionSanAndreas);
  write("in.txd", good);
  write("empty.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8, {}));
  // 90 bytes cut the file short inside its first texture.
  write("broken.txd", Bytes(good.begin(), good.begin() + 90));  // cut short inside its first texture
  write("notes.txt", good);
  write("bare.dff", carModel({}));
  write("bare.txt", Bytes{1});
  write("lonely.txt", Bytes{1});
  write("cut.dff", Bytes{0x10, 0, 0});
  struct Case {
    QStringList arguments;
  };
  // Covers a missing file, a file that is no dictionary, a cut dictionary, an empty one, a missing
  // argument, a missing output name, an output in a folder that does not exist, and the model
  // failures noted below.
  const Case cases[] = {
      {{"/settovc", "missing.txd"}},
      {{"/settovc", "notes.txt"}},
      {{"/settosa", "broken.txd"}},
      {{"/settovc", "empty.txd"}},
      {{"/settovc"}},
      {{"/compress", "in.txd"}},
      {{"/compress", "in.txd", "no/such/folder/out.txd"}},
      {{"/decompress", "missing.txd", "out.txd"}},
      {{"/extract", "missing.txd"}},
      {{"/extract", "broken.txd"}},
      {{"/extract", "notes.txt"}},
      {{"/build", "missing.dff"}},
      {{"/build", "lonely.txt"}},  // no lonely.dff beside it
      {{"/build", "bare.txt"}},    // a model without textures
      {{"--build", "cut.dff"}},    // a model cut short: no clump, no textures
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    const std::string what = c.arguments.join(' ').toStdString();
    const Outcome r = run(c.arguments);
    EXPECT_GT(r.status, 0) << what;
    EXPECT_NE(r.err.find("tessary: "), std::string::npos) << what << ": " << r.err;
    EXPECT_EQ(snapshot(), before) << what;
  }
}

}  // namespace
