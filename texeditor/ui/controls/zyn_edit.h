#pragma once
// A one-line edit with a chosen text alignment, an optional flat edge, an
// optional picture as its caret, and a numbers-only mode that lets through
// only the digits, '-' and backspace as they are typed, and puts a selected
// "0" into an edit left empty when a key is released.
//
// Its key and mouse events are called with the values the owner may change:
// setting the key of OnKeydown to 0, or the character of OnKeypress to the
// null character, discards it. A discarded key is left to the parent (so
// Enter and Escape still reach a dialog's buttons).

#include <QBasicTimer>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "texeditor/ui/controls/control_types.h"

namespace controls {

using TKeyEvent = std::function<void(int& Key, Qt::KeyboardModifiers Shift)>;
using TKeyPressEvent = std::function<void(QChar& Key)>;
using TMouseEvent = std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

class TZyn_edit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(controls::TAlignment Alignment READ Alignment WRITE setAlignment)
  Q_PROPERTY(bool Flat READ Flat WRITE setFlat)
  Q_PROPERTY(bool Numbersonly READ Numbersonly WRITE setNumbersonly)
  Q_PROPERTY(QImage Input_caret READ Input_caret WRITE setInput_caret)
  Q_PROPERTY(controls::TAlign Align READ Align WRITE setAlign)

 public:
  explicit TZyn_edit(QWidget* parent = nullptr);

  TAlignment Alignment() const { return FAlignment; }
  using QLineEdit::setAlignment;
  void setAlignment(TAlignment value);

  // A thin one-pixel edge in place of the style's frame.
  bool Flat() const { return FFlat; }
  void setFlat(bool value);

  // Takes effect with the next key.
  bool Numbersonly() const { return FNumbersonly; }
  void setNumbersonly(bool value) { FNumbersonly = value; }

  // A picture drawn as the caret in place of the standard one while the edit
  // has the focus; a null picture gives the standard caret back.
  const QImage& Input_caret() const { return FInput_caret; }
  void setInput_caret(const QImage& value);

  TAlign Align() const;
  void setAlign(TAlign value);

  // The area inside the edge, in the edit's coordinates: where its text and
  // its own child controls lie.
  QRect clientRect() const;

  TKeyEvent OnKeydown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeypress;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 protected:
  // Each character the keyboard types, control characters included: the
  // owner's OnKeypress sees it first, then the numbers-only filter.
  virtual void KeyPress(QChar& Key);
  // Places the text inside the edit; called when the edge changes.
  virtual void layoutText();

  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

  // The rectangle the line edit itself lays its text out in, before its text
  // margins (inside the style's frame, or the whole edit when flat).
  QRect lineEditContents() const;

 private:
  void ShowInputCaret();
  void restartCaretBlink();

  TAlignment FAlignment = taLeftJustify;
  QImage FInput_caret;
  bool FFlat = false;
  bool FNumbersonly = false;
  QPointer<QStyle> FNoCaretStyle;
  QBasicTimer FCaretBlink;
  bool FCaretShown = false;
};

}  // namespace controls
