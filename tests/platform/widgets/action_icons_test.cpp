// A program's own icon looks disabled when its button is: faded grey at a
// third of its opacity, whatever colours and outlines the picture has.
#include "platform/widgets/action_icons.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, TheDisabledLookIsFadedGrey) {
  struct Case {
    const char* what;
    QColor outline, fill;
  };
  const Case cases[] = {
      {"dark blue outline, pale fill", QColor(0x1d, 0x3f, 0x6e), QColor(0xea, 0xf2, 0xfb)},
      {"black outline, red fill", QColor(0, 0, 0), QColor(255, 0, 0)},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int i = 2; i < 14; ++i)
      for (int j = 2; j < 14; ++j) picture.setPixelColor(i, j, i == 2 || i == 13 || j == 2 || j == 13 ? c.outline : c.fill);
    const QString file = dir.filePath("icon.png");
    ASSERT_TRUE(picture.save(file));
    const QIcon icon = widgets::ProgramIcon(file);
    const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(normal.size(), QSize(16, 16));
    ASSERT_EQ(disabled.size(), QSize(16, 16));
    EXPECT_EQ(normal.pixelColor(2, 2), c.outline);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const QColor n = normal.pixelColor(x, y), d = disabled.pixelColor(x, y);
        EXPECT_EQ(d.alpha(), n.alpha() / 3) << x << "," << y;
        if (d.alpha() == 0) continue;
        // Grey (up to the rounding of premultiplied alpha), and no outline
        // stays dark.
        EXPECT_NEAR(d.red(), d.green(), 3) << x << "," << y;
        EXPECT_NEAR(d.green(), d.blue(), 3) << x << "," << y;
        EXPECT_GE(d.red(), 125) << x << "," << y;
      }
  }
}

}  // namespace
