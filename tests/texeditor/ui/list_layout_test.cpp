// The texture list's drawing rules: the three text lines, the thumbnail's
// frame and picture in both item heights, and what a painted line shows.

#include <QImage>
#include <QListWidget>
#include <QToolButton>

#include "tests/texeditor/ui/fixture.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/ui/list_item_layout.h"
#include "texeditor/ui/module/program_module.h"

namespace tessary_test {
namespace {

// Builds a bare record with the fixed names "brick" and "bricka" and a blank bitmap. dxt and
// hasalpha are narrowed to bytes, so a table value such as 5 reaches the record unchanged.
std::unique_ptr<txd::Ttxdimagepack> texture(int w, int h, bitmap::PixelFormat format, int dxt, int hasalpha) {
  auto t = std::make_unique<txd::Ttxdimagepack>();
  t->texturename = "brick";
  t->alphaname = "bricka";
  t->bitmap = bitmap::Bitmap(w, h, format);
  t->dxt = static_cast<std::uint8_t>(dxt);
  t->hasalpha = static_cast<std::uint8_t>(hasalpha);
  return t;
}

TEST(ListLayout, LinesFollowTheRecord) {
  tessary::InstallProgramResources();
  using bitmap::PixelFormat;
  // Each row pairs the record's format, dxt and hasalpha with the expected size line, alpha line,
  // red flag and thumbnail mode. A nonzero dxt overrides the format in the size line: the Bit32
  // rows with dxt 3 and 1 read "Compressed DXT3" and "Compressed DXT1". A red alpha line and
  // ViewMixed appear together, only when hasalpha is 1.
  struct Case {
    PixelFormat format;
    int dxt, hasalpha;
    const char* size;
    const char* alpha;
    bool red;
    int thumbmode;
  } cases[] = {
      {PixelFormat::Bit32, 0, 0, "Size: 256*128, 32Bit ", "No alpha channel.", false, imaging::ViewImage},
      {PixelFormat::Bit32, 3, 1, "Size: 256*128, Compressed DXT3", "Alpha: \"bricka\"", true, imaging::ViewMixed},
      {PixelFormat::Bit32, 1, 0, "Size: 256*128, Compressed DXT1", "No alpha channel.", false, imaging::ViewImage},
      {PixelFormat::Bit16, 0, 1, "Size: 256*128, 16Bit ", "Alpha: \"bricka\"", true, imaging::ViewMixed},
      {PixelFormat::Bit8, 0, 0, "Size: 256*128, 8pp ", "No alpha channel.", false, imaging::ViewImage},
      // Only the value 1 means alpha.
      {PixelFormat::Bit32, 0, 5, "Size: 256*128, 32Bit ", "No alpha channel.", false, imaging::ViewImage},
  };
  for (const Case& c : cases) {
    auto t = texture(256, 128, c.format, c.dxt, c.hasalpha);
    // The 13 matches the 13-pixel step between the text rows that the next test checks, at +3, +16
    // and +29.
    const auto l = tessary::layoutlistitem(*t, QRect(0, 0, 230, 48), 13);
    SCOPED_TRACE(c.size);
    EXPECT_EQ(l.nameline.toStdString(), "Name: \"brick\"");
    EXPECT_EQ(l.alphaline.toStdString(), c.alpha);
    EXPECT_EQ(l.alphared, c.red);
    EXPECT_EQ(l.sizeline.toStdString(), c.size);
    EXPECT_EQ(l.thumbmode, c.thumbmode);
  }
}

// For height h, the frame is h-4 wide and h-7 tall, and the picture is 2 smaller both ways. For h
// = 48 that gives a 44 x 41 frame and a 42 x 39 picture.
TEST(ListLayout, ThumbnailFrameAndPictureForBothItemHeights) {
  auto t = texture(64, 64, bitmap::PixelFormat::Bit32, 0, 0);
  struct Case {
    int height;
    QSize frame, picture;
  } cases[] = {{48, {44, 41}, {42, 39}}, {118, {114, 111}, {112, 109}}};
  for (const Case& c : cases) {
    // The item sits at y = 10 * height, so the positions are checked against a nonzero top. For
    // height 48 the top is 480, the frame top is 483, and the frame's right edge is 229 - 5 = 224.
    const QRect item(0, 10 * c.height, 230, c.height);
    const auto l = tessary::layoutlistitem(*t, item, 13);
    SCOPED_TRACE(c.height);
    EXPECT_EQ(l.frame.size(), c.frame);
    EXPECT_EQ(l.picture.size(), c.picture);
    // Inside the shrunk line, at its right end, with the picture inside the frame's edge.
    EXPECT_EQ(l.frame.right(), item.right() - 5);
    EXPECT_EQ(l.frame.top(), item.top() + 3);
    EXPECT_EQ(l.picture.topLeft(), l.frame.topLeft() + QPoint(1, 1));
    // The text x of 5 is absolute, since the item's left edge is 0.
    EXPECT_EQ(l.namepos, QPoint(5, item.top() + 3));
    EXPECT_EQ(l.alphapos, QPoint(5, item.top() + 16));
    EXPECT_EQ(l.sizepos, QPoint(5, item.top() + 29));
  }
}

// Runs of one colour along a row or a column of the painted list.
int runLength(const QImage& img, QPoint from, QPoint step, QRgb colour) {
  // Counts equal pixels from `from` in steps of `step`. It stops at the image edge or at the first
  // different colour, so it returns 0 if `from` is outside the image or differs.
  int n = 0;
  for (QPoint p = from; img.rect().contains(p) && img.pixel(p) == colour; p += step) ++n;
  return n;
}

class ListPaintTest : public WindowTest {};

TEST_F(ListPaintTest, PaintedThumbnailsShowMixedOrImageViewAtTheirSizes) {
  // B 200, G 100, R 50 with alpha 128: mixed shows B 100, G 50, R 25.
  const std::uint32_t bgra = 0x803264C8;
  // Both textures hold the same 16 x 16 pixel word and differ only in the alpha flag. The first is
  // therefore drawn as stored, the second mixed.
  std::string f = write("two.txd", txdtest::dictionaryFile(txd::kVersionGTA3, 0,
                                                            {native32("plain", 16, 16, false, bgra),
                                                             native32("glass", 16, 16, true, bgra)}));
  start({QString::fromStdString(f)});
  ASSERT_EQ(list()->count(), 2);
  for (bool tall : {false, true}) {
    SCOPED_TRACE(tall);
    // The "lt" click leaves the list tall from then on, so the short pass must run first.
    if (tall) click("lt");
    const int height = tall ? 118 : 48;
    // Converting to RGB32 makes every pixel opaque, so it compares equal to the opaque qRgb values
    // below.
    const QImage img = list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row : {0, 1}) {
      const QRect item = list()->visualItemRect(list()->item(row));
      ASSERT_EQ(item.height(), height);
      // The layout is recomputed from the on-screen item rectangle, so the painted pixels are
      // checked against the geometry that layoutlistitem reports.
      const auto l = tessary::layoutlistitem(*w_->images()[row], item, 13);
      const QRgb expected = row == 0 ? qRgb(50, 100, 200) : qRgb(25, 50, 100);
      const QPoint mid = l.picture.center();
      EXPECT_EQ(img.pixel(mid), expected) << row;
      // The picture fills its rectangle exactly, inside a one-pixel frame.
      EXPECT_EQ(runLength(img, QPoint(l.picture.left(), mid.y()), {1, 0}, expected), height - 6);
      EXPECT_EQ(runLength(img, QPoint(mid.x(), l.picture.top()), {0, 1}, expected), height - 9);
      // The pen is sampled on the frame's left edge at the picture's middle row. The three other
      // edges must show the same colour, and that colour must differ from the picture's.
      const QRgb pen = img.pixel(l.frame.left(), mid.y());
      EXPECT_NE(pen, expected);
      EXPECT_EQ(img.pixel(l.frame.right(), mid.y()), pen);
      EXPECT_EQ(img.pixel(mid.x(), l.frame.top()), pen);
      EXPECT_EQ(img.pixel(mid.x(), l.frame.bottom()), pen);
    }
    // The red alpha line of the second texture.
    const QRect second = list()->visualItemRect(list()->item(1));
    // The scan stops before item.right() - height, which is exactly the frame's left edge
    // (item.right() - 5 - (h - 4) + 1). So only the text area is searched for a strongly red
    // pixel.
    auto hasRed = [&](const QRect& item) {
      for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x < item.right() - height; ++x)
          if (qRed(img.pixel(x, y)) > 160 && qGreen(img.pixel(x, y)) < 90 && qBlue(img.pixel(x, y)) < 90)
            return true;
      return false;
    };
    // Only the texture with alpha has its alpha line drawn red, as the alphared rows of the first
    // test expect.
    EXPECT_FALSE(hasRed(list()->visualItemRect(list()->item(0))));
    EXPECT_TRUE(hasRed(second));
  }
}

}  // namespace
}  // namespace tessary_test
