#include "texeditor/ui/controls/zyn_captionedit.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <mutex>

#include "platform/resources/form_reader.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/controls/bevel.h"

namespace controls {
namespace {

// The line edit keeps this many pixels between its text area and its text.
constexpr int LineEditTextMargin = 2;
constexpr int OptionsButtonWidth = 10;
constexpr int ButtonBevelWidth = 13;

// Window descriptions name the caption "caption" like every other control's.
void registerCaptionProperty() {
  static std::once_flag once;
  std::call_once(once, [] {
    resources::registerProperty("caption", [](QObject* o, const QString& value) {
      auto* edit = qobject_cast<TZyn_CaptionEdit*>(o);
      if (!edit) return false;
      edit->setCaption(value);
      return true;
    });
  });
}

}  // namespace

TZyn_CaptionEdit::TZyn_CaptionEdit(QWidget* parent) : TZyn_edit(parent) {
  registerCaptionProperty();

  CaptionBevel = new TBevel(TBevelStyle::bsRaised, this);
  CaptionBevel->setObjectName(QStringLiteral("CaptionBevel"));

  CaptionLabel = new QLabel(this);
  CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
  CaptionLabel->setCursor(Qt::ArrowCursor);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->setBuddy(this);
  CaptionLabel->setBackgroundRole(QPalette::Button);
  CaptionLabel->setAutoFillBackground(true);

  ButtonBevel = new TBevel(TBevelStyle::bsLowered, this);
  ButtonBevel->setObjectName(QStringLiteral("ButtonBevel"));

  OptionsButton = new TAlignSpeedButton(this);
  OptionsButton->setObjectName(QStringLiteral("OptionsButton"));
  OptionsButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  OptionsButton->setArrowType(Qt::RightArrow);
  OptionsButton->setCursor(Qt::ArrowCursor);
  OptionsButton->setBackgroundRole(QPalette::Button);
  OptionsButton->setAutoFillBackground(true);
  connect(OptionsButton, &QToolButton::clicked, this, [this] { btnclick(OptionsButton); });

  OptionsButton->hide();
  ButtonBevel->hide();
  UpdateLayout();
}

void TZyn_CaptionEdit::setCaption(const QString& value) {
  FCaption = value;
  CaptionLabel->setText(value);
  UpdateLayout();
}

void TZyn_CaptionEdit::setOptions(bool value) {
  FOptions = value;
  OptionsButton->setVisible(value);
  ButtonBevel->setVisible(value);
  UpdateLayout();
}

void TZyn_CaptionEdit::setFixedCaptionSize(int value) {
  FFixedCaptionSize = value;
  UpdateLayout();
}

void TZyn_CaptionEdit::layoutText() { UpdateLayout(); }

void TZyn_CaptionEdit::resizeEvent(QResizeEvent* event) {
  TZyn_edit::resizeEvent(event);
  UpdateLayout();
}

void TZyn_CaptionEdit::changeEvent(QEvent* event) {
  TZyn_edit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) UpdateLayout();
}

void TZyn_CaptionEdit::UpdateLayout() {
  QRect client = clientRect();
  int clientWidth = client.width(), clientHeight = client.height();
  auto place = [&](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(client.left() + left, client.top() + top, std::max(0, width), std::max(0, height));
  };

  // The caption is as wide as its text plus 3 pixels, or as wide as asked.
  int labelWidth = FFixedCaptionSize != -1 ? FFixedCaptionSize : CaptionLabel->sizeHint().width() + 3;
  labelWidth = std::max(0, labelWidth);
  int labelHeight = clientHeight - 2;
  int captionWidth = 0;
  if (FCaption.isEmpty()) {
    place(CaptionLabel, 1, 1, 0, 0);
    place(CaptionBevel, 1, 1, 0, 0);
  } else {
    captionWidth = labelWidth + 1;
    place(CaptionLabel, 1, 1, labelWidth, labelHeight);
    place(CaptionBevel, 1, 1, captionWidth, labelHeight);
  }

  // The button's bevel reaches one pixel past the client area at the top,
  // right and bottom, so only its left edge shows.
  int buttonBevelWidth = 0;
  if (FOptions) {
    buttonBevelWidth = ButtonBevelWidth;
    place(ButtonBevel, clientWidth - 12, -1, ButtonBevelWidth, clientHeight + 2);
    place(OptionsButton, clientWidth - 12 + 2, 0, OptionsButtonWidth, clientHeight);
    ButtonBevel->setClipRect(client);
  } else {
    place(ButtonBevel, clientWidth - 12, -1, 0, clientHeight + 2);
    place(OptionsButton, clientWidth - 12 + 2, 0, 0, clientHeight);
  }
  FFormattingRect = QRect(QPoint(captionWidth + 2, 0), QPoint(clientWidth - buttonBevelWidth - 1, clientHeight));

  // The line edit draws its text inside its contents less the text margins
  // and its own small margin on either side.
  QRect contents = lineEditContents();
  int textLeft = client.left() + FFormattingRect.left();
  int textRight = client.left() + FFormattingRect.left() + FFormattingRect.width();
  int marginLeft = textLeft - contents.left() - LineEditTextMargin;
  int marginRight = contents.left() + contents.width() - LineEditTextMargin - textRight;
  int edge = Flat() ? 1 : 0;
  setTextMargins(std::max(0, marginLeft), edge, std::max(0, marginRight), edge);
}

void TZyn_CaptionEdit::btnclick(QObject* Sender) {
  if (isEnabled() && OnButtonClick) {
    OnButtonClick(this);
    return;
  }
  auto* item = qobject_cast<QAction*>(Sender);
  if (item && OptionsMenu && item->parent() == OptionsMenu) {
    setText(item->data().toString());
    return;
  }
  if (Sender != OptionsButton) return;
  // The popup that is replaced may still be closing from this very click, so
  // it goes once the event is done.
  if (OptionsMenu) {
    OptionsMenu->setObjectName(QString());
    OptionsMenu->deleteLater();
  }
  OptionsMenu = new QMenu(this);
  OptionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
  for (const QString& line : FOptionsList) {
    // The item shows the line as written: an '&' is no accelerator here.
    QAction* action = OptionsMenu->addAction(QString(line).replace(u'&', QStringLiteral("&&")));
    action->setData(line);
    connect(action, &QAction::triggered, this, [this, action] { btnclick(action); });
  }
  if (!FOptionsList.isEmpty()) OptionsMenu->popup(OptionsButton->mapToGlobal(QPoint(OptionsButton->width(), 0)));
}

}  // namespace controls
