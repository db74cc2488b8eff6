#include "texeditor/ui/convert/twnd_convert.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <memory>

#include "platform/widgets/guarded.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/module/program_module.h"

// The pictures live in a static library: its resources are registered by
// hand before the first use.
static void InitConvertResources() { Q_INIT_RESOURCE(convert); }

namespace tessary {
namespace {

// The design size of the window's client area; the columns keep their
// distances to its edges when it is resized.
constexpr int kWidth = 513;
constexpr int kHeight = 417;
constexpr int kColumn = 200;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 23;

QIcon Picture(const char* name) {
  static const bool registered = (InitConvertResources(), true);
  (void)registered;
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/tessary/convert/%1.svg").arg(QLatin1String(name)));
  QPainter p(&image);
  svg.render(&p, QRectF(0, 0, 16, 16));
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

QTreeView* NewFolderTree(QWidget* parent, const char* name, QFileSystemModel* folders) {
  auto* tree = new QTreeView(parent);
  tree->setObjectName(QLatin1String(name));
  tree->setModel(folders);
  for (int column = 1; column < folders->columnCount(); ++column) tree->hideColumn(column);
  tree->setHeaderHidden(true);
  tree->setUniformRowHeights(true);
  return tree;
}

// Shows `folder` as the tree's current folder, its parents expanded. The
// model lists folders in the background and sorts a listing after it is in:
// the tree scrolls to the folder again as the listing of its parent comes in
// and is sorted.
void ChooseFolder(QTreeView* tree, QFileSystemModel* folders, const QString& folder) {
  const QModelIndex index = folders->index(folder);
  if (!index.isValid()) return;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree->expand(up);
  tree->setCurrentIndex(index);
  tree->scrollTo(index);
  const QString parent = folders->filePath(index.parent());
  const auto reveal = [tree] { tree->scrollTo(tree->currentIndex(), QAbstractItemView::PositionAtCenter); };
  auto loaded = std::make_shared<QMetaObject::Connection>();
  *loaded = QObject::connect(folders, &QFileSystemModel::directoryLoaded, tree, [=](const QString& path) {
    if (path != parent) return;
    QObject::disconnect(*loaded);
    QTimer::singleShot(0, tree, reveal);
    auto sorted = std::make_shared<QMetaObject::Connection>();
    *sorted = QObject::connect(folders, &QAbstractItemModel::layoutChanged, tree, [=] {
      QObject::disconnect(*sorted);
      QTimer::singleShot(0, tree, reveal);
    });
  });
}

controls::TAlignSpeedButton* NewButton(QWidget* parent, const char* name, int y, const char* picture) {
  auto* button = new controls::TAlignSpeedButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(kWidth - kButtonWidth - 2, y, kButtonWidth, kButtonHeight);
  button->setFlat(true);
  button->setIcon(Picture(picture));
  button->setIconSize(QSize(16, 16));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

Twnd_convert::Twnd_convert(TConvertHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("Twnd_convert"));
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QDir::rootPath());

  dir_in = NewFolderTree(this, "dir_in", folders_);
  files_in = new QListWidget(this);
  files_in->setObjectName(QStringLiteral("files_in"));
  dir_out = NewFolderTree(this, "dir_out", folders_);
  btn_tga = NewButton(this, "btn_tga", 3, "tga");
  btn_bmp = NewButton(this, "btn_bmp", 29, "bmp");
  btn_compress = NewButton(this, "btn_compress", 55, "compress");
  AlignSpeedButton5 = NewButton(this, "AlignSpeedButton5", 81, "decompress");
  AlignSpeedButton3 = NewButton(this, "AlignSpeedButton3", 108, "abort");

  ApplyForm("Twnd_convert", this);
  // The buttons are widened where their captions need it, the window with
  // them, so that no caption is cut.
  int buttonwidth = kButtonWidth;
  for (auto* button : buttons()) buttonwidth = std::max(buttonwidth, button->sizeHint().width());
  for (auto* button : buttons()) button->resize(buttonwidth, kButtonHeight);
  rightmargin_ = buttonwidth + 2;
  setMinimumSize(kWidth - kColumn - kButtonWidth + buttonwidth + 60, 2 * kButtonHeight + 160);
  resize(kWidth - kButtonWidth + buttonwidth, kHeight);
  move(405, 106);

  // Both sides start in the working folder; the input list stays empty
  // until the source folder is changed.
  ChooseFolder(dir_in, folders_, QDir::currentPath());
  ChooseFolder(dir_out, folders_, QDir::currentPath());
  widgets::connectGuarded(dir_in->selectionModel(), &QItemSelectionModel::currentChanged, this,
                          &Twnd_convert::dir_inChange);
  const auto onClick = [this](controls::TAlignSpeedButton* button, void (Twnd_convert::*handler)()) {
    widgets::connectGuarded(button, &QToolButton::clicked, this, handler);
  };
  onClick(btn_tga, &Twnd_convert::btn_tgaClick);
  onClick(btn_bmp, &Twnd_convert::btn_bmpClick);
  onClick(btn_compress, &Twnd_convert::btn_compressClick);
  onClick(AlignSpeedButton5, &Twnd_convert::AlignSpeedButton5Click);
  onClick(AlignSpeedButton3, &Twnd_convert::AlignSpeedButton3Click);
}

Twnd_convert::~Twnd_convert() = default;

void Twnd_convert::ShowModal() { exec(); }

void Twnd_convert::reject() {
  if (running_) {
    abortbatch_ = true;
    return;
  }
  QDialog::reject();
}

std::array<controls::TAlignSpeedButton*, 5> Twnd_convert::buttons() const {
  return {btn_tga, btn_bmp, btn_compress, AlignSpeedButton5, AlignSpeedButton3};
}

void Twnd_convert::resizeEvent(QResizeEvent* event) {
  // Columns as at the design size, with the buttons' column as wide as
  // their captions need.
  const int w = width();
  const int h = height();
  const int buttons = w - rightmargin_;
  const int middle = buttons - 4 - kColumn;
  dir_in->setGeometry(3, 3, middle - 7, 201);
  files_in->setGeometry(3, 208, middle - 7, h - 210);
  dir_out->setGeometry(middle, 3, kColumn, h - 5);
  for (auto* button : this->buttons()) button->move(buttons, button->y());
  QDialog::resizeEvent(event);
}

std::string Twnd_convert::sourcefolder() const {
  return QFile::encodeName(folders_->filePath(dir_in->currentIndex())).toStdString();
}

std::string Twnd_convert::targetfolder() const {
  return QFile::encodeName(folders_->filePath(dir_out->currentIndex())).toStdString();
}

std::string Twnd_convert::getfilename(int n) const {
  return txd::addbackslash(sourcefolder()) + names_.at(static_cast<std::size_t>(n));
}

void Twnd_convert::scanfolder(const std::string& folder, const std::string& mask, std::vector<std::string>& list) {
  // The folder brings its own '/'; the doubled one of the search pattern
  // finds the same entries.
  txd::listfiles(folder, mask, list);
}

void Twnd_convert::dir_inChange() {
  files_in->clear();
  names_.clear();
  scanfolder(txd::addbackslash(sourcefolder()), "*.txd", names_);
  for (const std::string& name : names_) files_in->addItem(QFile::decodeName(QByteArray::fromStdString(name)));
}

void Twnd_convert::setrunning(bool on) {
  running_ = on;
  for (QWidget* control : std::initializer_list<QWidget*>{btn_tga, btn_bmp, btn_compress, AlignSpeedButton5, dir_in, dir_out})
    control->setEnabled(!on);
}

void Twnd_convert::AlignSpeedButton3Click() { abortbatch_ = true; }

}  // namespace tessary
