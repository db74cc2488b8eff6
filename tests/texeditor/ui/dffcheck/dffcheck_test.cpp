// The DFF check window driven through the main window: models and
// dictionaries built byte by byte, the model chosen in the scripted open
// dialog.

#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QListWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/stream/file_io.h"
#include "tests/texeditor/dff/dff_builder.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/ui/dffcheck/check_list_drawer.h"
#include "texeditor/ui/dffcheck/twnd_dffcheck.h"

using namespace dfftest;
using tessary_test::native32;

namespace {

// One texture name with its alpha name, an empty alpha by default, both passed through text().
MaterialSpec material(const char* name, const char* alpha = "") { return {{text(name), text(alpha)}}; }

GeometrySpec geometry(std::vector<MaterialSpec> materials) {
  GeometrySpec g;
  g.flags = 0x02 | 0x04;
  g.uvs = {{0, 0.25f}, {0x3F800000, 0.5f}};
  g.materials = std::move(materials);
  return g;
}

txdtest::Native withAlpha(const std::string& name, const std::string& alpha, bool used) {
  txdtest::Native n = native32(name, 4, 4, false, 0xFF336699);
  // The alpha name is set whatever used is; only alphaUsed decides whether the check lists it, as
  // "stonea" shows.
  n.setAlpha(alpha);
  n.alphaUsed = used ? 1 : 0;
  return n;
}

class DffCheck : public tessary_test::WindowTest {
 protected:
  // Six textures: "brick" and "BRICK" differ only in case, "stone" has an alpha name with the flag
  // off, and "tile.bmp" keeps an extension; the tests below rely on these cases.
  void SetUp() override {
    WindowTest::SetUp();
    start();
    const auto dictionary = txdtest::dictionaryFile(
        txd::kVersionSanAndreas, 0,
        {withAlpha("Wall", "WallA", true), native32("brick", 4, 4, false, 0xFF0000FF),
         native32("BRICK", 4, 4, false, 0xFF00FF00), withAlpha("stone", "stonea", false),
         native32("lod", 4, 4, false, 0xFF000000), native32("tile.bmp", 4, 4, false, 0xFFFFFFFF)});
    openThroughMenu(write("dict.txd", dictionary));
    // Six items show the dictionary was opened before any check.
    ASSERT_EQ(w_->imagecount(), 6);
  }

  std::string model(const std::string& file, const std::vector<GeometrySpec>& geometries) {
    // One clump holding the given geometries, built with kStampSa.
    return write(file, build({kStampSa, false, {{1, {}, geometries}}}));
  }

  // Checks the model at `path`; `then` answers the boxes the check shows.
  void check(const std::string& path, std::initializer_list<dialogs::Button> then = {}) {
    // The open dialog's answer and the box answers are queued before the action, since the check
    // uses them while it runs.
    dialogs_.answerOpen(std::vector<std::string>{path});
    for (dialogs::Button b : then) dialogs_.answer(b);
    trigger("Dffcheck1");
  }

  // Looked up by type among the main window's children each time it is asked for.
  tessary::Twnd_dffcheck* window() { return w_->findChild<tessary::Twnd_dffcheck*>(); }

  // The list's lines, each followed by its mark: + found, - missing,
  // ? not checked.
  std::string lines(const char* name) {
    auto* list = window()->findChild<QListWidget*>(QLatin1String(name));
    EXPECT_NE(list, nullptr) << name;
    std::string out;
    for (int i = 0; list && i < list->count(); ++i) {
      // An unset kFoundRole means the item was not checked, and the mark then reads "?".
      const QVariant mark = list->item(i)->data(tessary::kFoundRole);
      if (!out.empty()) out += ' ';
      // An item "wall" marked true gives "wall+".
      out += list->item(i)->text().toStdString() + (!mark.isValid() ? "?" : mark.toBool() ? "+" : "-");
    }
    return out;
  }

  std::string label(const char* name) { return window()->findChild<QLabel*>(QLatin1String(name))->text().toStdString(); }
};

TEST_F(DffCheck, MarksEachSideAgainstTheOther) {
  check(model("model.dff", {geometry({material("Wall", "WallA"), material("wall", "walla"), material("brick"),
                                      material("lod.wall"), material("missing", "glassa")}),
                            geometry({material("TILE"), material("BRICK", "GLASSA")})}));
  tessary::Twnd_dffcheck* shown = window();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(shown->isModal());
  EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(shown->windowTitle().toStdString(), "Dff check");
  EXPECT_EQ(label("Label1"), "DFF: model.dff");
  EXPECT_EQ(label("Label2"), "TXD: dict.txd");

  // Each name once, lower-cased; a model name is looked up by its key
  // without extension ("lod.wall" as "lod"), a dictionary item compared
  // whole ("tile" is not "tile.bmp").
  EXPECT_EQ(lines("list_dffimages"), "wall+ brick+ lod.wall+ missing- tile-");
  EXPECT_EQ(lines("list_dffalphas"), "walla+ glassa-");
  // Repeated dictionary names are listed and marked each; the model's
  // "lod.wall" is whole, so "lod" is missing, while "tile.bmp" is looked up
  // as "tile".
  EXPECT_EQ(lines("list_txdimages"), "wall+ brick+ brick+ stone- lod- tile.bmp+");
  // Only an alpha flag of 1 brings the alpha name.
  EXPECT_EQ(lines("list_txdalphas"), "walla+");

  // The marks are drawn: a green disc for found, a red one for missing.
  auto* list = shown->findChild<QListWidget*>(QStringLiteral("list_dffimages"));
  // Grabbed from the viewport, whose coordinates the item rects use, so each rect maps straight
  // onto the picture.
  const QImage picture = list->viewport()->grab().toImage();
  const QColor found = picture.pixelColor(list->visualItemRect(list->item(0)).topLeft() + QPoint(3, 8));
  const QColor missing = picture.pixelColor(list->visualItemRect(list->item(3)).topLeft() + QPoint(3, 8));
  // Only which of green and red is stronger is checked, not exact colours.
  EXPECT_GT(found.green(), found.red());
  EXPECT_GT(missing.red(), missing.green());
}

TEST_F(DffCheck, RefreshFollowsTheDictionaryAndAnotherModelReplacesTheLeftLists) {
  check(model("first.dff", {geometry({material("wall", "walla"), material("missing")})}));
  EXPECT_EQ(lines("list_dffimages"), "wall+ missing-");

  // The dictionary changes; the marks follow only on Refresh.
  w_->images()[3]->texturename = "Missing";
  // Index 3 is "stone" and 0 is "Wall", in the dictionary's order.
  w_->images()[0]->texturename = "wall2";
  // Unchanged right after the edit: the lists are rebuilt only on Refresh.
  EXPECT_EQ(lines("list_dffimages"), "wall+ missing-");
  window()->findChild<QToolButton*>(QStringLiteral("btn_redo"))->click();
  EXPECT_EQ(lines("list_dffimages"), "wall- missing+");
  // wall2 is missing, "Missing" is found as "missing", and brick, BRICK and tile.bmp are missing
  // because the first model names none of them.
  EXPECT_EQ(lines("list_txdimages"), "wall2- brick- brick- missing+ lod- tile.bmp-");
  // walla stays found: item 0's alpha name was not renamed.
  EXPECT_EQ(lines("list_dffalphas"), "walla+");

  check(model("second.dff", {geometry({material("lod")})}));
  EXPECT_EQ(label("Label1"), "DFF: second.dff");
  // The second model replaces the left lists; its "lod" now matches the dictionary's lod.
  EXPECT_EQ(lines("list_dffimages"), "lod+");
  EXPECT_EQ(lines("list_dffalphas"), "");
  // walla is missing because the new model names no alpha.
  EXPECT_EQ(lines("list_txdalphas"), "walla-");
}

// A paint device that keeps the texts drawn on it.
class TextRecorder : public QPaintDevice {
 public:
  // Each text handed to the engine, in drawing order.
  QStringList texts;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // Fixed metrics: a 400 by 100 device, 32 bits deep, at 96 dpi; other metrics give 1000.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 400;
      case PdmHeight: return 100;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      default: return 1000;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(TextRecorder& owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Text reaches the device only here and every other drawing is dropped, so texts keeps just
    // what the delegate wrote.
    void drawTextItem(const QPointF&, const QTextItem& item) override { owner_.texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

   private:
    TextRecorder& owner_;
  };
  // mutable because the const paintEngine() hands out a non-const pointer; built from *this so it
  // records into texts.
  mutable Engine engine_{*this};
};

TEST_F(DffCheck, ANameWiderThanItsListEndsInAnEllipsis) {
  const std::string wide = "a_texture_name_much_wider_than_the_list";
  check(model("wide.dff", {geometry({material("wall"), material(wide.c_str())})}));
  auto* list = window()->findChild<QListWidget*>(QStringLiteral("list_dffimages"));
  // Row 0 is short, row 1 wider than the list.
  for (int row : {0, 1}) {
    QStyleOptionViewItem option;
    // The option is filled in by hand, so the delegate paints outside the view, into the recorder.
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    TextRecorder drawn;
    {
      QPainter painter(&drawn);
      list->itemDelegate()->paint(&painter, option, list->model()->index(row, 0));
    }
    // One text for each row: the name is drawn once, cut or whole.
    ASSERT_EQ(drawn.texts.size(), 1);
    const QString text = drawn.texts.front();
    EXPECT_LE(list->fontMetrics().horizontalAdvance(text), option.rect.width() - 18);
    if (row == 0) {
      EXPECT_EQ(text.toStdString(), "wall");
    } else {
      // U+2026 is the ellipsis; chopped(1) drops it, and what remains must be a prefix of the full
      // name.
      EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
      EXPECT_TRUE(QString::fromStdString(wide).startsWith(text.chopped(1))) << text.toStdString();
    }
  }
}

TEST_F(DffCheck, AModelThatCannotBeReadChangesNothing) {
  // A cancelled open dialog chooses no file and leaves the window hidden.
  dialogs_.answerOpen(std::nullopt);
  trigger("Dffcheck1");
  EXPECT_FALSE(window()->isVisible());

  // A path that does not exist brings one box naming the file, answered Ok, and still no window.
  check(path("gone.dff"), {dialogs::Button::Ok});
  EXPECT_FALSE(window()->isVisible());
  ASSERT_EQ(dialogs_.messageTexts().size(), 1u);
  EXPECT_NE(dialogs_.messageTexts()[0].find("gone.dff"), std::string::npos);

  check(model("model.dff", {geometry({material("wall")})}));
  // A failed read after a good one keeps the earlier model's label and lists.
  check(path("gone.dff"), {dialogs::Button::Ok});
  EXPECT_EQ(label("Label1"), "DFF: model.dff");
  EXPECT_EQ(lines("list_dffimages"), "wall+");

  // A file without a clump leaves the model's lists empty; the dictionary's
  // names are all missing.
  check(write("noclump.dff", chunk(0x99, Bytes(8, 0))));
  EXPECT_EQ(lines("list_dffimages"), "");
  // walla is missing, since the empty model names no alpha.
  EXPECT_EQ(lines("list_txdalphas"), "walla-");
}

}  // namespace
