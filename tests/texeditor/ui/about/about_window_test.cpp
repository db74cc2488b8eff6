// The About window's layout and texts.
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

#include "tests/texeditor/ui/about/about_fixture.h"

namespace about_test {
namespace {

// Sizes measured inside the modal loop, kept so the runs with different credit counts can be
// compared after each window closes.
struct Layout {
  int window = 0, label3 = 0, label3Width = 0, ok = 0, box = 0, minHeight = 0, maxHeight = 0;
};

QString creditLines(int n) {
  QStringList lines;
  for (int i = 0; i < n; ++i) lines << QString("credit line %1").arg(i);
  return lines.join('\r');
}

}  // namespace

// The credits decide the height: Label3 fits its lines plus 8, the window
// and the bottom row follow it, and the height is fixed while the width
// stays free.
TEST_F(AboutTest, CreditsDecideTheHeight) {
  std::map<int, Layout> seen;
  int lineSpacing = 0;
  // 27 lines matches the number of lines in the program's own credits.
  for (int lines : {1, 27}) {
    Layout l;
    show(creditLines(lines), "", [&] {
      auto* label3 = part<QLabel>("Label3");
      lineSpacing = QFontMetrics(label3->font()).lineSpacing();
      l = {about_.height(), label3->height(), label3->width(), part<QPushButton>("btn_ok")->y(), box()->y(),
           about_.minimumHeight(), about_.maximumHeight()};
      // The label puts "Credits:\n" before the credits.
      EXPECT_EQ(label3->text(), "Credits:\n" + creditLines(lines).replace('\r', '\n'));
      EXPECT_EQ(label3->geometry().topLeft(), QPoint(3, 71));
    });
    seen[lines] = l;
    SCOPED_TRACE(lines);
    // For example, a Label3 of 40 pixels means a window of 142 with the Ok button and the check
    // box at 114.
    EXPECT_EQ(l.window, l.label3 + 102);  // the outer height label3 + 129, less caption and borders
    EXPECT_EQ(l.label3Width, 366);
    EXPECT_EQ(l.ok, l.label3 + 74);
    EXPECT_EQ(l.box, l.ok);
    EXPECT_EQ(l.minHeight, l.window);
    EXPECT_EQ(l.maxHeight, l.window);
  }
  // 26 more lines grow Label3 by 26 line spacings, and the window grows by the same amount.
  EXPECT_EQ(seen[27].label3 - seen[1].label3, 26 * lineSpacing);
  EXPECT_EQ(seen[27].window - seen[1].window, seen[27].label3 - seen[1].label3);
  // Even one credit line leaves room for the "Credits:" line and that line, plus the 8 extra
  // pixels.
  EXPECT_GE(seen[1].label3, 2 * QFontMetrics(part<QLabel>("Label3")->font()).height() + 8);

  // Wider is allowed, taller is not; the stretching parts and the bottom
  // right button follow the width.
  show(creditLines(1), "txd", [&] {
    // The 900 is refused because the height is fixed, while the width of 500 is taken; 494 is 500
    // less 3 pixels of margin on each side, and the Ok button sits at 500 - 3 - 75 = 422.
    about_.resize(500, 900);
    EXPECT_EQ(about_.size(), QSize(500, seen[1].window));
    EXPECT_EQ(part<QLabel>("Label2")->width(), 494);
    EXPECT_EQ(part<QLabel>("Label3")->width(), 494);
    EXPECT_EQ(part<QPushButton>("btn_ok")->geometry(), QRect(422, seen[1].ok, 75, 25));
    EXPECT_EQ(box()->geometry(), QRect(3, seen[1].ok, 415, 17));
  });
}

TEST_F(AboutTest, ShowsTheProgramsTexts) {
  EXPECT_EQ(tessary::aboutTitle(), "Tessary 4.5");
  EXPECT_TRUE(tessary::aboutBuildLine().startsWith("Build 27100X, "));
  QStringList credits = tessary::aboutCredits().split('\r');
  EXPECT_EQ(credits.size(), 27);
  EXPECT_EQ(credits.front(), "");
  EXPECT_FALSE(tessary::aboutCredits().contains('\n'));

  // A zero-delay timer fires only once the modal loop of showTessaryAbout is running, so the
  // checks see the window as it is shown.
  QTimer::singleShot(0, &about_, [this] {
    EXPECT_EQ(about_.windowTitle(), "About");
    EXPECT_TRUE(about_.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(about_.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(part<QLabel>("Label1")->text(), "Tessary 4.5\n" + tessary::aboutBuildLine());
    EXPECT_EQ(part<QLabel>("Label1")->pos(), QPoint(43, 3));
    EXPECT_EQ(part<QLabel>("Label2")->geometry(), QRect(3, 38, 366, 30));
    EXPECT_EQ(part<QLabel>("Label2")->text().count('\n'), 1);  // the two-line notice
    EXPECT_EQ(part<QLabel>("Image1")->geometry(), QRect(3, 3, 32, 32));
    EXPECT_FALSE(part<QLabel>("Image1")->pixmap().isNull());
    auto* ok = part<QPushButton>("btn_ok");
    EXPECT_EQ(ok->text(), "&Ok");
    EXPECT_EQ(ok->size(), QSize(75, 25));
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->text(), "Asociate txd files with Tessary 4.5");
    EXPECT_EQ(box()->size(), QSize(287, 17));
    // Pictures are saved only when this variable names a folder.
    if (const char* dir = std::getenv("TESSARY_ABOUT_SHOT")) {  // pictures to look at
      about_.grab().save(QString(dir) + "/about.png");
      QIcon(":/tessary-about/tessary-document.svg").pixmap(128, 128).save(QString(dir) + "/document-icon.png");
    }
    ok->click();
  });
  tessary::showTessaryAbout(about_);
  // Clicking Ok ends the window with result 1.
  EXPECT_EQ(about_.result(), 1);
}

}  // namespace about_test
