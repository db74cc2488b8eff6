// The check box's word wrap and push-button look, the tool button, and the
// alignment of controls inside their parent.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "texeditor/ui/controls/align.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/controls/checkbox_32.h"
#include "texeditor/ui/controls/zyn_edit.h"

using controls::TAlignSpeedButton;
using controls::Tcheckbox_32;

// A fresh check box wraps its text and is neither push-like nor flat. With wrapping, its height
// depends on its width: at 120 pixels the long text must need a second line, and the minimum width
// may fall under half the preferred width. Turning wrapping off ends the height-for-width answer
// and makes both widths the same.
TEST(Checkbox32, WrapsItsTextByDefault) {
  Tcheckbox_32 box("compressed with a long explanation of what that means");
  EXPECT_TRUE(box.wordwrap());
  EXPECT_FALSE(box.button());
  EXPECT_FALSE(box.Flat());
  int oneLine = box.sizeHint().height();
  ASSERT_TRUE(box.hasHeightForWidth());
  // More than one line plus half a line of the font can only mean at least a second line.
  EXPECT_GT(box.heightForWidth(120), oneLine + box.fontMetrics().height() / 2);
  EXPECT_LT(box.minimumSizeHint().width(), box.sizeHint().width() / 2);

  box.setWordwrap(false);
  EXPECT_FALSE(box.hasHeightForWidth());
  EXPECT_EQ(box.minimumSizeHint().width(), box.sizeHint().width());
}

// Each look is clicked twice at the same point: the first click checks the box and the second
// unchecks it.
TEST(Checkbox32, ClickTogglesInEveryLook) {
  struct Look {
    bool wordwrap, button, flat;
    // The point is worked out from the box after it is sized, because the push-like look is
    // clicked near its far corner.
    QPoint (*at)(const Tcheckbox_32&);
  };
  const Look looks[] = {
      {true, false, false, [](const Tcheckbox_32&) { return QPoint(6, 10); }},
      {false, false, true, [](const Tcheckbox_32&) { return QPoint(6, 10); }},
      // Pushed anywhere, even far from its text.
      {true, true, false, [](const Tcheckbox_32& b) { return QPoint(b.width() - 3, b.height() - 3); }},
      {false, true, true, [](const Tcheckbox_32&) { return QPoint(3, 3); }},
  };
  for (const Look& l : looks) {
    Tcheckbox_32 box("compressed:");
    box.setWordwrap(l.wordwrap);
    box.setButton(l.button);
    box.setFlat(l.flat);
    // At 160 by 20 the wrapped push-like look is clicked at (157, 17), well away from its text.
    box.resize(160, 20);
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, l.at(box));
    EXPECT_TRUE(box.isChecked()) << l.wordwrap << l.button << l.flat;
    QTest::mouseClick(&box, Qt::LeftButton, {}, l.at(box));
    EXPECT_FALSE(box.isChecked()) << l.wordwrap << l.button << l.flat;
  }
}

TEST(Checkbox32, PushLikeLooksPressedWhileChecked) {
  Tcheckbox_32 box("compressed:");
  box.setButton(true);
  box.resize(100, 26);
  QImage up = box.grab().toImage();
  box.setChecked(true);
  QImage down = box.grab().toImage();
  EXPECT_NE(up, down);
  box.setChecked(false);
  // Unchecking must give back exactly the picture from before checking.
  EXPECT_EQ(box.grab().toImage(), up);
  // And back to a plain check box.
  box.setButton(false);
  // The plain check box must paint differently from the unchecked push-like look.
  EXPECT_NE(box.grab().toImage(), up);
}

// The button starts flat, raises itself only under the mouse, and never takes focus; clearing Flat
// also clears autoRaise.
TEST(AlignSpeedButton, IsAFlatButtonThatTakesNoFocus) {
  TAlignSpeedButton button;
  EXPECT_TRUE(button.Flat());
  EXPECT_TRUE(button.autoRaise());
  EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
  button.setFlat(false);
  EXPECT_FALSE(button.autoRaise());
}

// Top controls stack downward, bottom ones upward, left and right ones fill the height between
// them, and the client takes what is left.
TEST(Align, ControlsTakeTheirSidesAndFollowTheParent) {
  QWidget parent;
  parent.resize(300, 200);
  auto* top = new TAlignSpeedButton(&parent);
  auto* bottom = new controls::TZyn_edit(&parent);
  auto* left = new Tcheckbox_32("left", &parent);
  auto* right = new TAlignSpeedButton(&parent);
  auto* client = new QWidget(&parent);
  auto* lower = new TAlignSpeedButton(&parent);
  top->setGeometry(0, 0, 50, 27);
  lower->setGeometry(0, 40, 50, 23);
  bottom->setGeometry(0, 150, 80, 21);
  left->setGeometry(0, 50, 60, 20);
  right->setGeometry(200, 50, 40, 20);
  // Set in an order unlike the places: the places decide the stacking.
  lower->setAlign(controls::alTop);
  // Although `lower` was aligned first, `top` lies above it because its y (0) is smaller than
  // `lower`'s (40).
  top->setAlign(controls::alTop);
  bottom->setAlign(controls::alBottom);
  right->setAlign(controls::alRight);
  left->setAlign(controls::alLeft);
  controls::setAlign(client, controls::alClient);
  parent.show();

  // Worked numbers for a 300 by 200 parent: top spans 0–27, lower spans 27–50, and bottom sits at
  // 200 − 21 = 179. Left and right fill 50–179, a height of 129, with right at 300 − 40 = 260. The
  // client gets x 60 to 260, a width of 200.
  EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 27));
  EXPECT_EQ(lower->geometry(), QRect(0, 27, 300, 23));
  EXPECT_EQ(bottom->geometry(), QRect(0, 179, 300, 21));
  EXPECT_EQ(left->geometry(), QRect(0, 50, 60, 129));
  EXPECT_EQ(right->geometry(), QRect(260, 50, 40, 129));
  EXPECT_EQ(client->geometry(), QRect(60, 50, 200, 129));

  parent.resize(400, 300);
  // At 400 by 300, bottom moves to 300 − 21 = 279, and the client grows to 400 − 60 − 40 = 300
  // wide and 279 − 50 = 229 high.
  EXPECT_EQ(bottom->geometry(), QRect(0, 279, 400, 21));
  EXPECT_EQ(client->geometry(), QRect(60, 50, 300, 229));

  // A hidden control leaves its room; a taller one takes more.
  lower->hide();
  // With `lower` hidden, the side controls and the client start at 27, so the client height is 279
  // − 27 = 252.
  EXPECT_EQ(client->geometry(), QRect(60, 27, 300, 252));
  bottom->resize(bottom->width(), 30);
  // A 30-pixel bottom control sits at 300 − 30 = 270.
  EXPECT_EQ(bottom->geometry(), QRect(0, 270, 400, 30));
  // Released, a control stays where it is and no longer follows.
  bottom->setAlign(controls::alNone);
  EXPECT_EQ(bottom->Align(), controls::alNone);
  parent.resize(500, 300);
  // The parent grew to 500, yet the released control keeps its 400 width and does not follow.
  EXPECT_EQ(bottom->geometry(), QRect(0, 270, 400, 30));
  EXPECT_EQ(top->Align(), controls::alTop);
}
