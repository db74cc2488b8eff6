// The caption edit: where its text lies beside the caption and the options
// button, and the options popup, driven with the mouse.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "texeditor/ui/controls/zyn_captionedit.h"

using controls::TZyn_CaptionEdit;

namespace {

// The x of the caret, in the edit's coordinates, at text position `at`. The
// edit scrolls its text to the caret as it paints.
int caretX(TZyn_CaptionEdit& edit, int at) {
  // Painting with grab makes the edit scroll to the caret, so the rectangle it reports matches
  // what is shown.
  edit.setCursorPosition(at);
  edit.grab();
  return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// Parts are found by object name; the result is null when no child has that name.
QWidget* part(TZyn_CaptionEdit& edit, const char* name) { return edit.findChild<QWidget*>(name); }

// A fixedCaptionSize of -1 means the caption is sized by its text; the other fields are the
// settings under test.
struct AreaCase {
  const char* caption;
  int fixedCaptionSize;
  bool options;
  bool flat;
};

}  // namespace

TEST(ZynCaptionEdit, TextLiesBetweenCaptionAndOptionsButton) {
  const AreaCase cases[] = {
      {"", -1, false, false},
      {"", -1, true, false},
      {" Name", -1, false, false},
      {" Name", 0, false, false},
      {" Alpha", -1, true, false},
      {" mipmaps", 40, true, true},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " fixed " + std::to_string(c.fixedCaptionSize) + " options " +
                 std::to_string(c.options) + " flat " + std::to_string(c.flat));
    TZyn_CaptionEdit edit;
    edit.resize(200, 24);
    edit.setFlat(c.flat);
    edit.setCaption(c.caption);
    edit.setFixedCaptionSize(c.fixedCaptionSize);
    edit.setOptions(c.options);
    // All expected positions below are relative to this client area inside the frame.
    QRect client = edit.clientRect();
    QLabel* label = edit.findChild<QLabel*>("CaptionLabel");
    ASSERT_NE(label, nullptr);

    // The caption: its text width plus 3, or the fixed width; nothing without a caption.
    int labelWidth = c.fixedCaptionSize != -1 ? c.fixedCaptionSize : label->sizeHint().width() + 3;
    // The caption bevel is one pixel wider than its label. For example, with a fixed size of 40
    // the label is 40 wide, the bevel 41, and the text starts at 43. An empty caption takes no
    // room at all.
    int captionWidth = *c.caption ? labelWidth + 1 : 0;
    EXPECT_EQ(part(edit, "CaptionBevel")->width(), captionWidth);
    EXPECT_EQ(label->width(), *c.caption ? labelWidth : 0);
    if (*c.caption) {
      // The label is inset by one pixel on every side of the client area.
      EXPECT_EQ(label->geometry(), QRect(client.left() + 1, client.top() + 1, labelWidth, client.height() - 2));
    }

    // The text area, in client coordinates, and where the caret really goes.
    int buttonBevel = c.options ? 13 : 0;
    EXPECT_EQ(edit.formattingRect().left(), captionWidth + 2);
    // With options, the text stops 13 pixels short of the right edge, while the button itself is
    // only 10 pixels wide.
    EXPECT_EQ(edit.formattingRect().left() + edit.formattingRect().width(), client.width() - buttonBevel);
    edit.setText("abc");
    // A tolerance of one pixel covers rounding of the caret rectangle's centre.
    EXPECT_NEAR(caretX(edit, 0), client.left() + captionWidth + 2, 1);
    // Sixty wide letters overflow the 200-pixel edit, so the caret at the end shows where the
    // scrolled text is cut off.
    edit.setText(QString(60, u'w'));
    int end = caretX(edit, 60);
    if (c.options) {
      EXPECT_LE(end, client.left() + client.width() - buttonBevel);
      EXPECT_EQ(part(edit, "OptionsButton")->geometry(),
                QRect(client.left() + client.width() - 10, client.top(), 10, client.height()));
    } else {
      // Without the options button, the text may run into the space the button would take.
      EXPECT_GT(end, client.left() + client.width() - 13);
      EXPECT_FALSE(part(edit, "OptionsButton")->isVisibleTo(&edit));
    }
  }
}

TEST(ZynCaptionEdit, CaptionFollowsTheEditsFont) {
  TZyn_CaptionEdit edit;
  edit.resize(200, 30);
  edit.setCaption(" Name");
  QLabel* label = edit.findChild<QLabel*>("CaptionLabel");
  int before = label->width();
  QFont big = edit.font();
  big.setPixelSize(24);
  edit.setFont(big);
  EXPECT_EQ(label->font().pixelSize(), 24);
  EXPECT_GT(label->width(), before);
  EXPECT_EQ(label->width(), label->sizeHint().width() + 3);
  // The text area follows the wider label: label width, plus one for the bevel, plus a two-pixel
  // gap.
  EXPECT_EQ(edit.formattingRect().left(), label->width() + 1 + 2);
}

TEST(ZynCaptionEdit, ChoosingAPopupLineReplacesTheText) {
  QWidget window;
  auto* edit = new TZyn_CaptionEdit(&window);
  edit->setGeometry(10, 10, 180, 24);
  window.resize(220, 60);
  window.show();
  edit->setCaption(" Alpha");
  edit->setOptions(true);
  // The second line holds an ampersand, so the test also checks that the chosen line comes back
  // with its "&" intact.
  edit->setOptionsList({"first", "R&D mask"});
  edit->setText("typed by hand");

  auto* button = edit->findChild<QToolButton*>("OptionsButton");
  QTest::mouseClick(button, Qt::LeftButton);
  auto* menu = edit->findChild<QMenu*>("OptionsMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 2);
  // The popup opens at the button's top-right corner, in screen coordinates.
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(button->width(), 0)));
  QAction* second = menu->actions()[1];
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(second).center());
  EXPECT_EQ(edit->text(), "R&D mask");

  // Each click makes a new popup from the list as it is then.
  edit->setOptionsList({"only"});
  QTest::mouseClick(button, Qt::LeftButton);
  // Deferred deletions are delivered first, so the count below sees only live menus.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QList<QMenu*> menus = edit->findChildren<QMenu*>();
  ASSERT_EQ(menus.size(), 1);
  ASSERT_EQ(menus[0]->actions().size(), 1);
  menus[0]->close();
}

// With an empty list the button opens nothing. Once OnButtonClick is set, the click goes to the
// handler, with the edit as sender, and no popup appears even though the list has a line.
TEST(ZynCaptionEdit, EmptyListShowsNoPopupAndButtonHandlerTakesTheClick) {
  QWidget window;
  auto* edit = new TZyn_CaptionEdit(&window);
  edit->setOptions(true);
  window.show();
  auto* button = edit->findChild<QToolButton*>("OptionsButton");
  QTest::mouseClick(button, Qt::LeftButton);
  auto* menu = edit->findChild<QMenu*>("OptionsMenu");
  EXPECT_TRUE(!menu || !menu->isVisible());

  QObject* sender = nullptr;
  edit->OnButtonClick = [&](QObject* s) { sender = s; };
  edit->setOptionsList({"line"});
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(sender, edit);
  menu = edit->findChild<QMenu*>("OptionsMenu");
  EXPECT_TRUE(!menu || !menu->isVisible());
}
