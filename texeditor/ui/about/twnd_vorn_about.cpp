#include "texeditor/ui/about/twnd_vorn_about.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <memory>
#include <string_view>

#include "platform/resources/form_reader.h"
#include "platform/widgets/guarded.h"
#include "texeditor/ui/about/tessary_association.h"

extern const char vorn_about_resources[];
extern const unsigned long vorn_about_resources_size;

// The icons are a Qt resource of this library, registered by hand because a
// static library's resource objects are not linked on their own.
static void initAboutResource() { Q_INIT_RESOURCE(about); }

namespace tessary {
namespace {

// The window as designed: its client area, and the outer height's share of
// the title bar and the sizing borders (caption 19, borders 2 x 4), which the
// height computed from the credits includes.
constexpr int kDesignWidth = 372;
constexpr int kDesignHeight = 102;
constexpr int kFrameHeight = 27;
constexpr int kOuterExtra = 129;   // window's outer height - Label3's height
constexpr int kButtonExtra = 74;   // btn_ok's top - Label3's height
constexpr int kMargin = 3;
constexpr int kLabelWidth = kDesignWidth - 2 * kMargin;  // Label2 and Label3 as designed
constexpr int kBoxWidth = 287;                            // asociate as designed

const resources::Module& aboutModule() {
  static const resources::Module m =
      resources::Module::parse(std::string_view(vorn_about_resources, vorn_about_resources_size), "Twnd_vorn_about");
  return m;
}

QFont pixelFont(const char* family) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(11);
  return f;
}

// A label on the highlight colour, its text centred vertically.
void highlight(QLabel* label) {
  label->setFont(pixelFont("MS Shell Dlg"));
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Highlight));
  p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
  label->setPalette(p);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Texts separate lines with carriage returns; a label breaks at line feeds.
QString lines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

Twnd_vorn_about::Twnd_vorn_about(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  initAboutResource();
  setObjectName("Twnd_vorn_about");
  setFont(pixelFont("Tahoma"));
  resize(kDesignWidth, kDesignHeight);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(kMargin, kMargin, 32, 32);
  Image1->setPixmap(QIcon(QStringLiteral(":/tessary-about/tessary.svg")).pixmap(32, 32));

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(43, kMargin);

  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label2->setTextFormat(Qt::PlainText);
  Label2->setGeometry(kMargin, 38, kLabelWidth, 30);
  highlight(Label2);

  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");
  Label3->setTextFormat(Qt::PlainText);
  Label3->setGeometry(kMargin, 71, kLabelWidth, 13);
  highlight(Label3);

  btn_ok = new QPushButton(this);
  btn_ok->setObjectName("btn_ok");
  btn_ok->setGeometry(kDesignWidth - kMargin - 75, kDesignHeight - kMargin - 25, 75, 25);
  btn_ok->setDefault(true);
  connect(btn_ok, &QPushButton::clicked, this, [this] { done(1); });

  asociate = new QCheckBox(this);
  asociate->setObjectName("asociate");
  asociate->setGeometry(kMargin, btn_ok->y(), kBoxWidth, 17);
  asociate->hide();
  // Every change of the box reaches the handler, also the window's own while
  // it prepares the box: assocready tells them apart.
  widgets::connectGuarded(asociate, &QCheckBox::toggled, this, &Twnd_vorn_about::asociateClick);

  resources::readFormResource("Twnd_vorn_about", &aboutModule(), this);
}

void Twnd_vorn_about::showabout(const QString& title, const QString& buildLine, const QString& credits,
                                const QString& extension, const QString& description) {
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);

  Label1->setText(lines(title + QLatin1Char('\r') + buildLine));
  Label1->adjustSize();

  // Sized once to fit its text, then fixed at Label2's width.
  Label3->setText(lines(QStringLiteral("Credits:\r") + credits));
  Label3->adjustSize();
  const int label3Height = Label3->height() + 8;
  Label3->setGeometry(Label3->x(), Label3->y(), Label2->width(), label3Height);

  const int outerHeight = label3Height + kOuterExtra;
  resize(width(), outerHeight - kFrameHeight);
  btn_ok->move(btn_ok->x(), label3Height + kButtonExtra);
  asociate->move(asociate->x(), btn_ok->y());
  setFixedHeight(height());

  assocext = extension;
  assocdesc = description;
  asociate->setText(QStringLiteral("Asociate ") + assocext + QStringLiteral(" files with ") + title);
  if (!assocext.isEmpty()) {
    assocready = false;
    asociate->show();
    asociate->setChecked(false);
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    asociate->setChecked(associatedWith(assocext.toStdString(), program));
    assocready = true;
  } else {
    // Shown before with an extension: without one there is nothing to
    // associate, and a click must not write keys for an empty extension.
    assocready = false;
    asociate->hide();
  }

  if (QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  exec();
}

void Twnd_vorn_about::asociateClick() {
  if (!assocready) return;
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  if (asociate->isChecked()) {
    writeAssociation(assocext.toStdString(), assocdesc.toStdString(), program);
  } else {
    removeAssociation(assocext.toStdString(), program);
  }
}

void Twnd_vorn_about::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  anchorComponents();
}

void Twnd_vorn_about::anchorComponents() {
  const int w = width();
  const int h = height();
  const int stretch = w - kDesignWidth;
  Label2->resize(kLabelWidth + stretch, Label2->height());
  Label3->resize(kLabelWidth + stretch, Label3->height());
  btn_ok->move(w - kMargin - btn_ok->width(), h - kMargin - btn_ok->height());
  asociate->setGeometry(kMargin, btn_ok->y(), kBoxWidth + stretch, asociate->height());
}

}  // namespace tessary
