// The edit: numbers-only typing, the "0" put into an emptied edit, the owner's
// key events, alignment and the picture caret, driven through the keyboard.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "texeditor/ui/controls/zyn_edit.h"

using controls::TZyn_edit;

namespace {

struct TypingCase {
  const char* typed;
  bool numbersOnly;
  const char* expected;
};

}  // namespace

// Numbers-only keeps digits and '-' in any position and drops everything else that is typed.
TEST(ZynEdit, NumbersOnlyLetsThroughDigitsAndMinusAsTyped) {
  const TypingCase cases[] = {
      {"12a-3", true, "12-3"},   // a letter goes; '-' is taken anywhere
      {"-4-", true, "-4-"},
      {"x y.5,", true, "5"},     // blanks and punctuation go too
      {"12a-3", false, "12a-3"},
  };
  for (const TypingCase& c : cases) {
    TZyn_edit edit;
    edit.setNumbersonly(c.numbersOnly);
    QTest::keyClicks(&edit, c.typed);
    EXPECT_EQ(edit.text().toStdString(), c.expected) << c.typed << " numbers only " << c.numbersOnly;
  }
}

// OnKeypress sees each character before the numbers-only filter does, so it also sees the 'a' that
// the edit drops.
TEST(ZynEdit, OwnerSeesEveryCharacterBeforeTheFilter) {
  TZyn_edit edit;
  edit.setNumbersonly(true);
  QString seen;
  edit.OnKeypress = [&](QChar& key) { seen += key; };
  QTest::keyClicks(&edit, "1a");
  EXPECT_EQ(seen, "1a");
  EXPECT_EQ(edit.text(), "1");

  // The owner may discard a character itself, here in an edit without filter.
  TZyn_edit plain;
  // Replacing the key with a null character discards it.
  plain.OnKeypress = [](QChar& key) {
    if (key == u'x') key = QChar();
  };
  QTest::keyClicks(&plain, "axb");
  EXPECT_EQ(plain.text(), "ab");
}

// In numbers-only mode, erasing the last digit leaves a selected "0", so the next digit replaces
// it. A plain edit just goes empty.
TEST(ZynEdit, ErasingTheLastDigitLeavesZeroSelectedOnlyInNumbersOnly) {
  for (bool numbersOnly : {true, false}) {
    TZyn_edit edit;
    edit.setNumbersonly(numbersOnly);
    QTest::keyClicks(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    if (!numbersOnly) {
      EXPECT_EQ(edit.text(), "");
      continue;
    }
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.selectedText(), "0");
    // The next digit replaces the selected "0".
    QTest::keyClick(&edit, Qt::Key_7);
    EXPECT_EQ(edit.text(), "7");
  }
}

// Typing a letter into an empty numbers-only edit leaves "0" in it, and OnKeyUp already sees that
// "0".
TEST(ZynEdit, KeyUpEventFollowsTheZeroRule) {
  TZyn_edit edit;
  edit.setNumbersonly(true);
  QString textAtKeyUp;
  int keyUp = 0;
  edit.OnKeyUp = [&](int& key, Qt::KeyboardModifiers) {
    keyUp = key;
    textAtKeyUp = edit.text();
  };
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(keyUp, Qt::Key_A);
  EXPECT_EQ(textAtKeyUp, "0");
}

// The clipboard holds "ab", so a paste would show up as that text appended.
TEST(ZynEdit, NumbersOnlyDiscardsTheClipboardShortcutsButNotOtherKeys) {
  QApplication::clipboard()->setText("ab");
  for (bool numbersOnly : {true, false}) {
    TZyn_edit edit;
    edit.setNumbersonly(numbersOnly);
    edit.setText("123");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), numbersOnly ? "123" : "123ab");
    // Keys that type no character work as always.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Home then Delete removes the first character, '1', in both modes.
    EXPECT_EQ(edit.text(), numbersOnly ? "23" : "23ab");
  }
  // Text set by the program is not filtered.
  TZyn_edit edit;
  edit.setNumbersonly(true);
  // Only keyboard input is filtered; setText stores letters unchanged.
  edit.setText("abc");
  EXPECT_EQ(edit.text(), "abc");
}

TEST(ZynEdit, DiscardedEnterGoesToTheParent) {
  QWidget parent;
  auto* edit = new TZyn_edit(&parent);
  edit->setNumbersonly(true);
  bool returnPressed = false;
  QObject::connect(edit, &QLineEdit::returnPressed, [&] { returnPressed = true; });
  // The event carries the "\r" text, so the numbers-only filter sees it as a typed character.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(edit, &enter);
  EXPECT_FALSE(returnPressed);
  // The discarded Enter is left unaccepted, and Qt passes an unaccepted key event on to the
  // parent.
  EXPECT_FALSE(enter.isAccepted());
}

// Setting the key to 0 in OnKeydown stops it entirely, so typing "abc" leaves "ac".
TEST(ZynEdit, KeyDownSetToZeroStopsTheKey) {
  TZyn_edit edit;
  edit.OnKeydown = [](int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_B) key = 0;
  };
  QTest::keyClicks(&edit, "abc");
  EXPECT_EQ(edit.text(), "ac");
}

TEST(ZynEdit, AlignmentBecomesTheTextAlignment) {
  TZyn_edit edit;
  // The edit starts left-justified, and each Alignment value maps to the matching horizontal Qt
  // flag.
  EXPECT_EQ(edit.Alignment(), controls::taLeftJustify);
  EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  edit.setAlignment(controls::taRightJustify);
  EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  edit.setAlignment(controls::taCenter);
  EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // The text stays vertically centred whatever horizontal alignment is chosen.
  EXPECT_EQ(edit.alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
  // Right-aligned text ends at the right: the caret after it lies in the right half.
  edit.setAlignment(controls::taRightJustify);
  edit.resize(200, 24);
  edit.setText("12");
  // The caret moves to the end without selecting, and grab paints so its rectangle is current.
  edit.end(false);
  edit.grab();
  // In a 200-pixel edit, a caret past 150 lies at the right end.
  EXPECT_GT(edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), 150);
}

TEST(ZynEdit, PictureCaretShowsWhileFocusedInPlaceOfTheStandardOne) {
  QWidget window;
  auto* edit = new TZyn_edit(&window);
  auto* other = new TZyn_edit(&window);
  edit->setGeometry(10, 10, 150, 24);
  other->setGeometry(10, 40, 150, 24);
  window.resize(200, 80);
  window.show();
  // The window is made active so the focus changes below really happen.
  QApplication::setActiveWindow(&window);
  QImage caret(3, 12, QImage::Format_RGB32);
  caret.fill(Qt::red);
  edit->setInput_caret(caret);
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  auto redPixels = [&] {
    QImage shot = edit->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) n += shot.pixelColor(x, y) == QColor(Qt::red);
    }
    return n;
  };
  // All 3 × 12 = 36 pixels of the red caret image are drawn, exactly once.
  EXPECT_EQ(redPixels(), 3 * 12);
  other->setFocus();
  // Once focus moves to the other edit, no part of the picture caret remains.
  EXPECT_EQ(redPixels(), 0);
  // Without a picture the standard caret is back.
  edit->setInput_caret(QImage());
  edit->setFocus();
  EXPECT_EQ(redPixels(), 0);
  // After the picture is cleared, the edit is back on the application's own style.
  EXPECT_EQ(edit->style(), QApplication::style());
}
