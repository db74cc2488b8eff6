#pragma once
// An edit with a caption inside its left end (a label on the button-face
// colour, with an edge on its right) and, optionally, a narrow options button
// inside its right end that pops up a list of lines; choosing a line makes it
// the edit's text. The text lies between the two.
//
// Its parts are children named CaptionLabel, CaptionBevel, OptionsButton and
// ButtonBevel; the popup is OptionsMenu, made anew on every click.

#include <QPointer>
#include <QStringList>

#include "texeditor/ui/controls/zyn_edit.h"

class QLabel;
class QMenu;

namespace controls {

class TAlignSpeedButton;
class TBevel;

class TZyn_CaptionEdit : public TZyn_edit {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(bool Options READ Options WRITE setOptions)
  Q_PROPERTY(QStringList OptionsList READ OptionsList WRITE setOptionsList)
  Q_PROPERTY(int FixedCaptionSize READ FixedCaptionSize WRITE setFixedCaptionSize)

 public:
  explicit TZyn_CaptionEdit(QWidget* parent = nullptr);

  const QString& Caption() const { return FCaption; }
  void setCaption(const QString& value);

  // Shows the options button.
  bool Options() const { return FOptions; }
  void setOptions(bool value);

  // The lines the options popup offers, in order.
  const QStringList& OptionsList() const { return FOptionsList; }
  void setOptionsList(const QStringList& value) { FOptionsList = value; }

  // The caption's width in pixels; -1 gives it the width of its text.
  int FixedCaptionSize() const { return FFixedCaptionSize; }
  void setFixedCaptionSize(int value);

  // Called, with the edit as sender, in place of the popup when assigned.
  std::function<void(QObject* Sender)> OnButtonClick;

  // The click of the options button and of every line of its popup.
  void btnclick(QObject* Sender);

  // Places the caption, the options button and the text area.
  void UpdateLayout();

  // Where the text lies, in the coordinates of clientRect(): right of the
  // caption (2 pixels when there is none) and left of the options button
  // (the right edge when there is none).
  QRect formattingRect() const { return FFormattingRect; }

 protected:
  void layoutText() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString FCaption;
  bool FOptions = false;
  QStringList FOptionsList;
  int FFixedCaptionSize = -1;
  QRect FFormattingRect;

  QLabel* CaptionLabel;
  TBevel* CaptionBevel;
  TAlignSpeedButton* OptionsButton;
  TBevel* ButtonBevel;
  QPointer<QMenu> OptionsMenu;
};

}  // namespace controls
