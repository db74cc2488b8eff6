// A Properties edit made in the window survives every later list command
// that copies the texture: delete of an earlier texture, move up, move down,
// duplicate, and paste into another dictionary through a template. The saved
// natives are parsed byte by byte: the edited field holds the edit, and the
// rest of the native (levels, format words, filter word) is as it was read.

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "platform/dxt/dxt.h"
#include "tests/texeditor/txd/real_dictionary_files.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/ui/controls/zyn_captionedit.h"
#include "texeditor/ui/props/twnd_txdproperties.h"
#include "texeditor/ui/templates/twnd_templates.h"

namespace {

using namespace txdtest;
using Bytes = std::vector<std::uint8_t>;

// Offsets in a native chunk (from its 12-byte header on).
constexpr std::size_t kPlatform = 24, kFilter = 28, kName = 32, kAlphaName = 64, kRaster = 96, kAlphaWord = 100,
                      kLevelCount = 109, kFlagByte = 111, kDataSize = 112;

enum class Edit { Rename, TypeAlphaName, ToggleAlpha };
enum class Command { DeleteEarlier, MoveUp, MoveDown, Duplicate, Paste };

// The San Andreas filler some writers store in place of a DXT alpha name.
Bytes filler() { return Bytes(txd::sadxtalphafill.begin(), txd::sadxtalphafill.end()); }

Native withLevels(Native n, std::initializer_list<std::size_t> sizes) {
  std::uint8_t seed = 40;
  for (std::size_t size : sizes) n.levels.push_back(pattern(size, seed += 17));
  return n;
}

// San Andreas natives as the game stores them: DXT1 without alpha, DXT1
// with alpha and the filler, DXT3 with an alpha name, DXT5 without one,
// 32-bit with alpha; each with mip levels and a filter word of its own.
std::vector<Native> sanAndreasTextures() {
  Native road = nativeOf("road", 9, 0x1106, 0x8200, 0x31545844, 8, 8, 8, 16, pattern(32, 1));
  Native fence = nativeOf("fence", 9, 0x2206, 0x8100, 0x31545844, 9, 8, 8, 16, pattern(32, 2));
  fence.alpha = filler();
  Native glass = nativeOf("glass", 9, 0x1102, 0x8300, 0x33545844, 9, 8, 8, 16, pattern(64, 3));
  glass.setAlpha("glass_mask");
  Native smoke = nativeOf("smoke", 9, 0x3306, 0x8300, 0x35545844, 9, 8, 8, 16, pattern(64, 4));
  return {withLevels(road, {8, 8}), withLevels(fence, {8}), withLevels(glass, {16}), withLevels(smoke, {16, 16}),
          sa8888("sky", 8, 4)};
}

// Vice City Direct3D 8 natives: DXT1 without alpha, DXT3 with an alpha name
// of its own, 32-bit with alpha.
std::vector<Native> viceCityTextures() {
  Native tree = nativeOf("tree", 8, 0x1106, 0x8100, 0, 1, 8, 8, 16, pattern(32, 5));
  Native wind = nativeOf("wind", 8, 0x1102, 0x8300, 1, 3, 8, 8, 16, pattern(64, 6));
  wind.setAlpha("wind_alpha");
  Native lamp = nativeOf("lamp", 8, 0x1102, 0x8500, 1, 0, 4, 4, 32, pattern(64, 7));
  return {withLevels(tree, {8}), withLevels(wind, {16, 16}), withLevels(lamp, {16, 4})};
}

struct Dictionary {
  const char* what;
  std::uint32_t version;
  std::uint16_t device;
  std::vector<Native> textures;
};

// A texture of no interest around the ones edited, of the dictionary's kind.
Native filler(const Dictionary& d, const char* name) {
  return d.version == txd::kVersionSanAndreas ? nativeOf(name, 9, 0x1106, 0x200, 0x31545844, 8, 4, 4, 16, pattern(8, 9))
                                              : nativeOf(name, 8, 0x1106, 0x100, 0, 1, 4, 4, 16, pattern(8, 9));
}

std::string field(const Bytes& chunk, std::size_t at) {
  const auto begin = chunk.begin() + static_cast<std::ptrdiff_t>(at);
  return std::string(begin, std::find(begin, begin + 32, 0));
}

bool isDxtWord(std::uint32_t w) { return (w & 0xFFFFFF) == 0x545844; }

// Whether the native says its texture uses alpha, each kind as the games
// read it: San Andreas by its Direct3D format or flag byte, Direct3D 8 by
// its alpha word.
bool alphaFlag(const Bytes& chunk) {
  const std::uint32_t word = stream::loadU32(chunk.data() + kAlphaWord);
  if (stream::loadU32(chunk.data() + kPlatform) != 9) return (word & 1) != 0;
  if (word == 0x15 || word == 0x16) return word == 0x15;
  return (chunk[kFlagByte] & 1) != 0;
}

bool compressed(const Native& n) { return isDxtWord(n.alphaUsed) || (n.platform == 8 && n.compression != 0); }

bool hasAlpha(const Native& n) {
  return n.platform == 9 ? (n.alphaUsed == 0x15 || (isDxtWord(n.alphaUsed) && (n.compression & 1))) : (n.alphaUsed & 1);
}

class ListEdits : public tessary_test::WindowTest {
 protected:
  // Shows the properties of row `row`, makes the edit as a user does and
  // presses Ok.
  void editRow(int row, Edit edit) {
    list()->setCurrentRow(row);
    QApplication::processEvents();
    auto* window = w_->findChild<tessary::Twnd_txdproperties*>();
    ASSERT_NE(window, nullptr);
    bool shown = false;
    QTimer::singleShot(0, window, [&] {
      shown = QApplication::activeModalWidget() == window;
      const auto type = [&](const char* name, const char* text) {
        auto* e = window->findChild<controls::TZyn_CaptionEdit*>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
      };
      if (edit == Edit::Rename) type("nameedit", ("renamed" + std::to_string(row)).c_str());
      if (edit == Edit::TypeAlphaName) type("alphaedit", ("typed" + std::to_string(row)).c_str());
      if (edit == Edit::ToggleAlpha)
        QTest::mouseClick(window->findChild<QCheckBox*>("alphabox"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
      QTest::mouseClick(window->findChild<QWidget*>("AlignSpeedButton2"), Qt::LeftButton);
    });
    click("btn_properties");
    EXPECT_TRUE(shown);
  }

  // Selects `row` and runs the command `times` times: the action of a menu
  // item, or a tool button of the main window's bar.
  void press(const char* command, int row, int times) {
    list()->setCurrentRow(row);
    QApplication::processEvents();
    const bool action = w_->findChild<QAction*>(QLatin1String(command)) != nullptr;
    for (int i = 0; i < times; ++i) action ? trigger(command) : click(command);
  }

  tessary::Twnd_templates& templates() { return *w_->findChild<tessary::Twnd_templates*>(); }

  // Inserts the template file `name` through "Insert image from templates".
  void insertTemplate(const std::string& name) {
    tessary::Twnd_templates& window = templates();
    bool inserted = false;
    std::function<void(int)> whenShown = [&](int turns) {
      QTimer::singleShot(0, &window, [&, turns] {
        if (QApplication::activeModalWidget() != &window) {
          if (turns > 0) whenShown(turns - 1);
          return;
        }
        auto* cells = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        const auto found = cells->findItems(QString::fromStdString(name), Qt::MatchExactly);
        if (!found.isEmpty()) cells->setCurrentItem(found.front());
        inserted = !found.isEmpty();
        window.findChild<QToolButton*>(QStringLiteral("btn_insert"))->click();
      });
    };
    whenShown(100);
    trigger("Insertimagefromtemplate1");
    EXPECT_TRUE(inserted) << name;
  }

  // Opens the dictionary, edits every texture between two fillers, runs the
  // command so that each edited texture is copied, saves, and gives the
  // saved native chunks of the edited textures in their order.
  std::vector<Bytes> editCommandSave(const Dictionary& d, Edit edit, Command command) {
    std::vector<Native> natives = {filler(d, "first")};
    natives.insert(natives.end(), d.textures.begin(), d.textures.end());
    natives.push_back(filler(d, "last"));
    const int n = static_cast<int>(d.textures.size());
    std::string file = write("edit.txd", dictionaryFile(d.version, d.device, natives));
    start();
    openThroughMenu(file);
    EXPECT_EQ(list()->count(), n + 2);
    for (int row = 1; row <= n; ++row) editRow(row, edit);
    switch (command) {
      case Command::DeleteEarlier: press("btn_delete", 0, 1); break;  // every texture behind moves up
      case Command::MoveDown: press("btn_down", 0, n); break;  // the first goes behind them: each moves up once
      case Command::MoveUp: press("btn_up", n + 1, n + 1); break;  // the last goes before them
      case Command::Duplicate:
        for (int row = 1; row <= n; ++row) press("btn_duplicate", row, 1);
        break;
      case Command::Paste: {
        const std::string folder = path("templates");
        std::filesystem::create_directories(folder);
        templates().setFolder(folder);
        for (int row = 1; row <= n; ++row) {
          list()->setCurrentRow(row);
          dialogs_.answerInput("t" + std::to_string(row));
          trigger("Addtotemplates1");
        }
        file = write("other.txd", dictionaryFile(d.version, d.device, {filler(d, "other")}));
        openThroughMenu(file, {dialogs::Button::No});
        for (int row = 1; row <= n; ++row) insertTemplate("t" + std::to_string(row) + ".template");
        break;
      }
    }
    trigger("Savetxd1");
    EXPECT_FALSE(w_->filechanged());
    const std::vector<Bytes> chunks = nativeChunks(bytesOf(file));
    // Where the edited textures stand in the saved file: after a delete and
    // a move down first; behind both fillers after a move up; behind the
    // other dictionary's texture after a paste; copies behind the rest.
    std::size_t first = 0;
    if (command == Command::MoveUp) first = 2;
    if (command == Command::Paste) first = 1;
    if (command == Command::Duplicate) first = std::size_t(n) + 2;
    EXPECT_GE(chunks.size(), first + std::size_t(n));
    if (chunks.size() < first + std::size_t(n)) return {};
    return {chunks.begin() + static_cast<std::ptrdiff_t>(first), chunks.begin() + static_cast<std::ptrdiff_t>(first + n)};
  }
};

const char* commandName(Command c) {
  switch (c) {
    case Command::DeleteEarlier: return "delete of an earlier texture";
    case Command::MoveUp: return "move up";
    case Command::MoveDown: return "move down";
    case Command::Duplicate: return "duplicate";
    case Command::Paste: return "paste into another dictionary";
  }
  return "";
}

const char* editName(Edit e) {
  switch (e) {
    case Edit::Rename: return "rename";
    case Edit::TypeAlphaName: return "alpha name typed";
    case Edit::ToggleAlpha: return "Alpha is used clicked";
  }
  return "";
}

TEST_F(ListEdits, EveryListCommandKeepsEveryPropertiesEditInTheSavedNative) {
  const Dictionary dictionaries[] = {
      {"San Andreas", txd::kVersionSanAndreas, 2, sanAndreasTextures()},
      {"Vice City", txd::kVersionGTAVC, 0, viceCityTextures()},
  };
  for (const Dictionary& d : dictionaries) {
    const std::vector<Bytes> read = [&] {
      std::vector<Native> all = {filler(d, "first")};
      all.insert(all.end(), d.textures.begin(), d.textures.end());
      std::vector<Bytes> chunks = nativeChunks(dictionaryFile(d.version, d.device, all));
      chunks.erase(chunks.begin());
      return chunks;
    }();
    for (Edit edit : {Edit::Rename, Edit::TypeAlphaName, Edit::ToggleAlpha})
      for (Command command :
           {Command::DeleteEarlier, Command::MoveUp, Command::MoveDown, Command::Duplicate, Command::Paste}) {
        const std::vector<Bytes> saved = editCommandSave(d, edit, command);
        ASSERT_EQ(saved.size(), d.textures.size()) << d.what << ", " << editName(edit) << ", " << commandName(command);
        for (std::size_t i = 0; i < saved.size(); ++i) {
          const Native& n = d.textures[i];
          SCOPED_TRACE(std::string(d.what) + ", " + n.name + ", " + editName(edit) + ", " + commandName(command));
          const Bytes& chunk = saved[i];
          const Bytes& original = read[i];
          const int row = static_cast<int>(i) + 1;
          const bool alpha = hasAlpha(n);
          // The edited field holds the edit.
          EXPECT_EQ(field(chunk, kName), edit == Edit::Rename ? "renamed" + std::to_string(row) : n.name);
          EXPECT_EQ(alphaFlag(chunk), edit == Edit::ToggleAlpha ? !alpha : alpha);
          if (edit == Edit::TypeAlphaName) {
            EXPECT_EQ(field(chunk, kAlphaName), "typed" + std::to_string(row));
          }
          // Unticking empties the alpha name in the window.
          if (edit == Edit::ToggleAlpha && alpha) {
            EXPECT_EQ(field(chunk, kAlphaName), "");
          }
          EXPECT_EQ(stream::loadU32(chunk.data() + kFilter), n.filter);
          if (command != Command::Paste) {
            // The rest of the native is as it was read, levels included.
            std::vector<ByteRange> edited = {{kName, 32}};
            if (edit != Edit::Rename) edited = {{kAlphaName, 32}, {kAlphaWord, 4}, {kFlagByte, 1}};
            ASSERT_EQ(chunk.size(), original.size());
            std::vector<std::size_t> outside;
            for (std::size_t b = 0; b < chunk.size(); ++b)
              if (chunk[b] != original[b] && std::none_of(edited.begin(), edited.end(), [b](ByteRange r) {
                    return b >= r.from && b < r.from + r.size;
                  }))
                outside.push_back(b);
            EXPECT_EQ(outside, std::vector<std::size_t>{});
          } else if (!compressed(n)) {
            // An uncompressed picture pasted as it was read keeps its levels
            // and raster format; a compressed one comes in uncompressed.
            EXPECT_EQ(chunk[kLevelCount], original[kLevelCount]);
            if (edit != Edit::ToggleAlpha) {
              EXPECT_EQ(stream::loadU32(chunk.data() + kRaster), stream::loadU32(original.data() + kRaster));
            }
            EXPECT_EQ(furtherLevels(chunk, 0), furtherLevels(original, 0));
            EXPECT_EQ(stream::loadU32(chunk.data() + kDataSize), stream::loadU32(original.data() + kDataSize));
          }
        }
      }
  }
}

// A compressed texture pasted into another dictionary comes in as 32-bit
// pixels, each of its mip levels decoded as its first level is.
TEST_F(ListEdits, CompressedPasteKeepsItsLevelsDecoded) {
  constexpr std::size_t kDepth = 108;
  struct Case {
    const char* what;
    std::uint32_t word;
    std::uint8_t flags;  // San Andreas flag byte: compressed, alpha
    int kind;
    std::size_t block;
    bool alpha;
  };
  const Case cases[] = {
      {"DXT1 with alpha", 0x31545844, 9, 1, 8, true},
      {"DXT1 opaque", 0x31545844, 8, 1, 8, false},
      {"DXT3", 0x33545844, 9, 3, 16, true},
  };
  // 16 x 16 with levels down to 1 x 1.
  constexpr int kSide = 16, kLevels = 5;
  std::vector<Native> natives;
  std::uint8_t seed = 3;
  for (const Case& c : cases) {
    const std::size_t blocks = std::size_t(kSide / 4) * (kSide / 4);
    Native n = nativeOf(c.what, 9, 0x3306, 0x8300, c.word, c.flags, kSide, kSide, 16, pattern(blocks * c.block, seed));
    for (int side = kSide / 2; side >= 1; side /= 2)
      n.levels.push_back(pattern(std::size_t((side + 3) / 4) * ((side + 3) / 4) * c.block, seed += 29));
    natives.push_back(n);
  }
  write("source.txd", dictionaryFile(txd::kVersionSanAndreas, 2, natives));
  start();
  openThroughMenu(path("source.txd"));
  const std::string folder = path("templates");
  std::filesystem::create_directories(folder);
  templates().setFolder(folder);
  for (int row = 0; row < static_cast<int>(natives.size()); ++row) {
    list()->setCurrentRow(row);
    dialogs_.answerInput("t" + std::to_string(row));
    trigger("Addtotemplates1");
  }
  const std::string file = write("other.txd", dictionaryFile(txd::kVersionSanAndreas, 2, {sa8888("other", 4, 1)}));
  openThroughMenu(file);
  for (std::size_t row = 0; row < natives.size(); ++row) insertTemplate("t" + std::to_string(row) + ".template");
  trigger("Savetxd1");

  const std::vector<Bytes> chunks = nativeChunks(bytesOf(file));
  ASSERT_EQ(chunks.size(), natives.size() + 1);
  for (std::size_t i = 0; i < natives.size(); ++i) {
    const Case& c = cases[i];
    const Native& n = natives[i];
    SCOPED_TRACE(c.what);
    const Bytes& chunk = chunks[i + 1];
    EXPECT_EQ(chunk[kDepth], 32);
    EXPECT_EQ(stream::loadU32(chunk.data() + kAlphaWord), c.alpha ? 0x15u : 0x16u);
    EXPECT_EQ(chunk[kFlagByte] & 8, 0);
    EXPECT_EQ(chunk[kLevelCount], kLevels);
    EXPECT_EQ(stream::loadU32(chunk.data() + kFilter), n.filter);
    // Each level holds the pixels its stored blocks decode to.
    const auto decoded = [&](const Bytes& data, int side) {
      return dxt::decompressPicture(data.data(), data.size(), side, side, c.kind, c.alpha);
    };
    ASSERT_EQ(stream::loadU32(chunk.data() + kDataSize), std::uint32_t(kSide * kSide * 4));
    const auto first = chunk.begin() + kDataSize + 4;
    EXPECT_EQ(Bytes(first, first + kSide * kSide * 4), decoded(n.data, kSide));
    std::vector<Bytes> expected;
    for (int level = 0, side = kSide / 2; level < kLevels - 1; ++level, side /= 2)
      expected.push_back(decoded(n.levels[std::size_t(level)], side));
    EXPECT_EQ(furtherLevels(chunk, 0), expected);
  }

  // A picture changed after the paste drops its levels; the others keep theirs.
  list()->setCurrentRow(1);
  QApplication::processEvents();
  click("btn_flip");
  trigger("Savetxd1");
  const std::vector<Bytes> flipped = nativeChunks(bytesOf(file));
  ASSERT_EQ(flipped.size(), chunks.size());
  for (std::size_t i = 1; i < flipped.size(); ++i) EXPECT_EQ(flipped[i][kLevelCount], i == 1 ? 1 : kLevels) << i;
}

}  // namespace
