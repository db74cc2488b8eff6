#include "textedit/ui/tfrm_about.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "platform/resources/form_reader.h"
#include "textedit/ui/jpeg_picture.h"
#include "textedit/ui/product_version.h"
#include "textedit/ui/program_resources.h"

// The picture is a Qt resource of this library, registered by hand because
// a static library's resource objects are not linked on their own.
static void initSplashResource() { Q_INIT_RESOURCE(splash); }

namespace quillet {

TfrmAbout::TfrmAbout(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("TfrmAbout");
  InstallProgramResources();
  setFixedSize(300, 300);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xf4, 0xf1, 0xe8));
  setPalette(p);
  // The picture lies beneath the labels.
  imgSplash = new QLabel(this);
  imgSplash->setObjectName("imgSplash");
  imgSplash->setGeometry(0, 0, 300, 300);
  initSplashResource();
  QFile picture(QStringLiteral(":/quilletedit/splash.jpg"));
  if (picture.open(QIODevice::ReadOnly)) {
    QByteArray bytes = picture.readAll();
    QImage image = DecodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())));
    if (!image.isNull()) imgSplash->setPixmap(QPixmap::fromImage(image));
  }
  auto label = [this](const char* name, int y, QColor color) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->move(12, y);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    l->setFont(f);
    QPalette lp = l->palette();
    lp.setColor(QPalette::WindowText, color);
    l->setPalette(lp);
    return l;
  };
  lblAuthor = label("lblAuthor", 12, Qt::blue);
  lblVersion = label("lblVersion", 32, Qt::blue);
  lblLoading = label("lblLoading", 56, Qt::red);
  resources::readFormResource("TfrmAbout", resources::current().get(), this);
  lblVersion->setText(ResText(TextId::VersionLabel) + GetProductVersion());
  for (QLabel* l : {lblAuthor, lblVersion, lblLoading}) l->adjustSize();
  SetSplash(false);
}

void TfrmAbout::SetSplash(bool value) {
  FSplash = value;
  lblLoading->setVisible(value);
  QRect area;
  if (!value && parentWidget()) {
    area = parentWidget()->window()->frameGeometry();
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  if (area.isValid()) move(area.center() - rect().center());
}

void TfrmAbout::imgSplashClick() {
  if (!FSplash) close();
}

// The labels leave their clicks to the window, so a click anywhere on it is
// a click on the picture.
void TfrmAbout::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) imgSplashClick();
  QWidget::mousePressEvent(e);
}

}  // namespace quillet
