// The texture view: view modes across selections, zoom limits, the item
// height toggle, and the window's state at start.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QWindow>

#include "platform/widgets/action_icons.h"
#include "tests/texeditor/ui/fixture.h"
#include "texeditor/ui/application.h"
#include "texeditor/ui/list_item_layout.h"

namespace tessary_test {
namespace {

class ViewTest : public WindowTest {
 protected:
  QLabel* view() { return find<QLabel>("txdview"); }
  QRgb viewPixel() { return view()->pixmap().toImage().pixel(0, 0) | 0xFF000000u; }
};

TEST_F(ViewTest, StartsWithEditingDisabledAndTheTemplatesFolder) {
  start();
  for (const char* b : {"btn_save", "btn_import1", "btn_export1", "btn_flip", "btn_up", "btn_down", "btn_properties",
                        "btn_zoomin", "btn_zoomout", "lt", "btn_view_image", "btn_view_alpha", "btn_view_alphamix"})
    EXPECT_FALSE(find<QToolButton>(b)->isEnabled()) << b;
  EXPECT_TRUE(find<QToolButton>("btn_open")->isEnabled());
  EXPECT_FALSE(find<QAction>("Savetxd1")->isEnabled());
  EXPECT_FALSE(find<QMenu>("Image1")->menuAction()->isEnabled());
  EXPECT_FALSE(find<QComboBox>("gameid")->isEnabled());
  EXPECT_EQ(find<QComboBox>("gameid")->currentIndex(), -1);
  EXPECT_FALSE(find<QAction>("Debuginfo1")->isVisible());
  EXPECT_FALSE(find<QToolButton>("BitBtn1")->isVisible());
  EXPECT_TRUE(find<QWidget>("imgpanel")->isVisible());
  EXPECT_EQ(w_->windowTitle(), "Tessary");
  EXPECT_EQ(find<QToolButton>("btn_open")->toolTip(), "Opens an existing file");
  EXPECT_EQ(find<QAction>("Savetxd1")->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_TRUE(QDir(QCoreApplication::applicationDirPath() + "/templates").exists());
  // A second start finds the folder there.
  start();
  EXPECT_TRUE(QDir(QCoreApplication::applicationDirPath() + "/templates").exists());
}

// The program's own up, down and zoom icons look disabled while their
// buttons are: the picture drawn is the faded grey one, not the picture of
// an enabled button.
TEST_F(ViewTest, DisabledOwnIconsLookDisabled) {
  start();
  for (const char* b : {"btn_up", "btn_down", "btn_zoomin", "btn_zoomout"}) {
    SCOPED_TRACE(b);
    QToolButton* button = find<QToolButton>(b);
    ASSERT_FALSE(button->isEnabled());
    const QPixmap normal = button->icon().pixmap(button->iconSize(), QIcon::Normal);
    const QImage disabled = button->icon().pixmap(button->iconSize(), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled, widgets::DisabledLook(normal).toImage());
    // And the button shows it: no pixel of the drawn button is as dark as
    // the enabled picture's outline.
    const QImage drawn = button->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    EXPECT_GT(darkest, 110);
  }
}

// Captions read as the window sets them: the application's title is its
// name, not a display name of its own, which the desktop's window title
// would carry after every caption ("Tessary: demo.txd — Tessary").
TEST_F(ViewTest, CaptionsCarryNoSuffixOfTheApplication) {
  tessary::InitApplication();
  EXPECT_EQ(QCoreApplication::applicationName(), "Tessary");
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  // A display name follows the application name only when none was set.
  QCoreApplication::setApplicationName("probe");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
  tessary::InitApplication();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tessary");

  std::string f = write("demo.txd", txdtest::dictionaryFile(txd::kVersionGTA3, 0, {native32("one", 8, 8, false, 0)}));
  start({QString::fromStdString(f)});
  EXPECT_EQ(w_->windowTitle(), "Tessary: demo.txd");
  EXPECT_EQ(w_->windowHandle() ? w_->windowHandle()->title() : w_->windowTitle(), "Tessary: demo.txd");
}

TEST_F(ViewTest, ViewModeLastsAcrossSelections) {
  // B 10, G 20, R 30 with alpha 0x80 and 0x40.
  std::string f = write("modes.txd", txdtest::dictionaryFile(txd::kVersionGTA3, 0,
                                                              {native32("one", 8, 8, true, 0x801E140A),
                                                               native32("two", 8, 8, true, 0x401E140A)}));
  start({QString::fromStdString(f)});
  EXPECT_EQ(viewPixel(), qRgb(30, 20, 10));
  click("btn_view_alpha");
  EXPECT_EQ(viewPixel(), qRgb(0x80, 0x80, 0x80));
  list()->setCurrentRow(1);
  EXPECT_EQ(viewPixel(), qRgb(0x40, 0x40, 0x40));
  EXPECT_TRUE(find<QToolButton>("btn_view_alpha")->isChecked());
  click("btn_view_alphamix");
  EXPECT_EQ(viewPixel(), qRgb(30 * 0x40 / 255, 20 * 0x40 / 255, 10 * 0x40 / 255));
  EXPECT_FALSE(find<QToolButton>("btn_view_alpha")->isChecked());
  list()->setCurrentRow(0);
  EXPECT_EQ(viewPixel(), qRgb(30 * 0x80 / 255, 20 * 0x80 / 255, 10 * 0x80 / 255));
  click("btn_view_image");
  EXPECT_EQ(viewPixel(), qRgb(30, 20, 10));
}

TEST_F(ViewTest, ZoomStopsAtItsLimitsAndASelectionUndoesIt) {
  struct Case {
    int width;
    std::vector<std::pair<const char*, int>> steps;  // button, view width after it
  } cases[] = {
      {64, {{"btn_zoomin", 128}, {"btn_zoomin", 256}, {"btn_zoomin", 512}, {"btn_zoomin", 512},
            {"btn_zoomout", 256}, {"btn_zoomout", 128}, {"btn_zoomout", 64}, {"btn_zoomout", 32},
            {"btn_zoomout", 32}}},
      {4, {{"btn_zoomin", 8}, {"btn_zoomin", 16}, {"btn_zoomin", 32}, {"btn_zoomin", 32}}},
      {64, {{"btn_zoomout", 32}, {"btn_zoomout", 32}, {"btn_zoomin", 64}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::string f = write("zoom.txd", txdtest::dictionaryFile(txd::kVersionGTA3, 0,
                                                               {native32("z", c.width, c.width / 2, false, 0),
                                                                native32("y", 8, 8, false, 0)}));
    start({QString::fromStdString(f)});
    for (auto [button, width] : c.steps) {
      click(button);
      EXPECT_EQ(view()->width(), width) << button;
      EXPECT_EQ(view()->height(), width / 2) << button;
    }
    list()->setCurrentRow(1);
    list()->setCurrentRow(0);
    EXPECT_EQ(view()->size(), QSize(c.width, c.width / 2));
  }
}

// The window's least size holds every part whole, in both item heights: tool
// buttons, view buttons and the game list at their full widths and side by
// side, one whole line of the list with its size line unshortened. The item
// height toggle changes neither the window's size nor its least width, and
// the up and down buttons have coloured icons like the others'.
TEST_F(ViewTest, AtItsLeastSizeNothingIsCutAndTheToggleKeepsTheWindowsSize) {
  std::string f = write("parts.txd", txdtest::dictionaryFile(txd::kVersionSanAndreas, 8,
                                                             {nativeDxt1("carbody", 512, 512),
                                                              native32("carwindows", 8, 8, true, 0x80102030)}));
  start({QString::fromStdString(f)});
  const QSize size = w_->size();
  const int leastwidth = w_->minimumSize().width();
  // Widgets of one bar: each at least as wide as it asks, none over another.
  auto whole = [](QWidget* bar, const std::vector<const char*>& names) {
    std::vector<QRect> places;
    for (const char* name : names) {
      auto* part = bar->findChild<QWidget*>(name);
      ASSERT_NE(part, nullptr) << name;
      EXPECT_GE(part->width(), part->sizeHint().width()) << name;
      const QRect place(part->mapTo(bar, QPoint(0, 0)), part->size());
      EXPECT_TRUE(bar->rect().contains(place)) << name;
      for (const QRect& other : places) EXPECT_FALSE(place.intersects(other)) << name;
      places.push_back(place);
    }
  };
  for (bool tall : {false, true}) {
    SCOPED_TRACE(tall);
    if (tall) {
      w_->resize(size);
      click("lt");
      EXPECT_EQ(w_->size(), size);
      EXPECT_EQ(w_->minimumSize().width(), leastwidth);
    }
    w_->resize(w_->minimumSize());
    QCoreApplication::processEvents();
    whole(find<QWidget>("Panel3"), {"btn_open", "btn_save", "btn_import1", "btn_export1", "btn_flip", "btn_up",
                                    "btn_down", "btn_properties", "btn_zoomin", "btn_zoomout", "lt", "btn_imgpanl"});
    whole(find<QWidget>("Panel_imageoptionpanel"),
          {"btn_view_image", "btn_view_alpha", "btn_view_alphamix", "gameid", "Image5"});
    const int itemheight = tall ? 118 : 48;
    const QRect line = list()->visualItemRect(list()->item(0));
    ASSERT_EQ(line.height(), itemheight);
    EXPECT_GE(list()->viewport()->height(), itemheight);
    const auto l = tessary::layoutlistitem(*w_->images()[0], line, QFontMetrics(list()->font()).height());
    QFont bold = list()->font();
    bold.setBold(true);
    EXPECT_LE(l.sizepos.x() + QFontMetrics(bold).horizontalAdvance(l.sizeline), l.frame.left() - 3);
  }
  // Coloured, as the other tool buttons' icons are: not grey symbols.
  for (const char* name : {"btn_up", "btn_down", "btn_zoomin"}) {
    const QImage icon = find<QToolButton>(name)->icon().pixmap(16, 16).toImage();
    int coloured = 0;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x)
        if (const QColor c = icon.pixelColor(x, y); c.alpha() > 128 && c.hsvSaturation() > 100) ++coloured;
    EXPECT_GT(coloured, 10) << name;
  }
}

}  // namespace
}  // namespace tessary_test
