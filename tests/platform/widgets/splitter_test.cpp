// The splitter bar: a drag changes the extent of the control before it, and
// never so far that the controls after it would need more room than the
// parent has (the layout would then grow the window past the screen).
#include "platform/widgets/splitter.h"

#include <QBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  Qt::Orientation orientation;
  int drag;  // pixels along the orientation
  int expected;
};

class SplitterTest : public ::testing::TestWithParam<Case> {};

TEST_P(SplitterTest, DragStopsAtTheOtherPanesMinimum) {
  const Case& c = GetParam();
  const bool horizontal = c.orientation == Qt::Horizontal;
  QWidget window;
  auto* layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, &window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* target = new QWidget(&window);
  auto* bar = new widgets::TSplitter(c.orientation, target, &window);
  auto* other = new QWidget(&window);
  horizontal ? target->setFixedWidth(100) : target->setFixedHeight(100);
  horizontal ? other->setMinimumWidth(200) : other->setMinimumHeight(200);
  layout->addWidget(target);
  layout->addWidget(bar);
  layout->addWidget(other, 1);
  window.resize(400, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QPoint start(1, 1);
  QPoint end = start + (horizontal ? QPoint(c.drag, 0) : QPoint(0, c.drag));
  QTest::mousePress(bar, Qt::LeftButton, {}, start);
  QTest::mouseMove(bar, end);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, end);
  layout->activate();

  EXPECT_EQ(horizontal ? target->width() : target->height(), c.expected);
  EXPECT_EQ(window.size(), QSize(400, 400));
}

INSTANTIATE_TEST_SUITE_P(Drags, SplitterTest,
                         ::testing::Values(Case{"Wider", Qt::Horizontal, 50, 150},
                                           Case{"PastTheEdge", Qt::Horizontal, 1000, 198},
                                           Case{"Narrower", Qt::Horizontal, -40, 60},
                                           Case{"PastTheStart", Qt::Horizontal, -1000, 30},
                                           Case{"DownPastTheEdge", Qt::Vertical, 1000, 198},
                                           Case{"UpPastTheStart", Qt::Vertical, -1000, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
