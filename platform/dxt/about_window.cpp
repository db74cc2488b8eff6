#include "platform/dxt/about_window.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/dxt/dxt.h"

namespace dxt {

void showAboutWindow(const char* libraryVersion, const char* squishVersion) {
  // A library loaded by a program without widgets has nowhere to show a window.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QDialog window(QApplication::activeWindow());
  window.setObjectName("dxt_about");
  window.setWindowTitle("DXT Compression module");
  auto* layout = new QVBoxLayout(&window);
  auto* title = new QLabel(QString("<b>libdxt %1</b>").arg(libraryVersion), &window);
  title->setObjectName("dxt_about_title");
  layout->addWidget(title);
  layout->addWidget(new QLabel("DXT1, DXT3 and DXT5 texture compression and decompression.", &window));
  auto* squish = new QLabel(QString("Built on libsquish %1.").arg(squishVersion), &window);
  squish->setObjectName("dxt_about_squish");
  layout->addWidget(squish);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &window);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  window.exec();
}

void installAboutWindow() { dxt_set_about_window(&showAboutWindow); }

}  // namespace dxt
