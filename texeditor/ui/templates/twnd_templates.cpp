/*
 * Lists the *.template files of one folder in a wrapping grid of cells drawn by
 * TTemplateCellDrawer and lets the user delete, rename, insert or close. FormShow rebuilds the
 * list from disk. It runs at each show, after each button action, and through the single-shot
 * relist_ timer when a cell finds its file gone. Resize events from the viewport recompute the
 * column width. The dialog ends with ResultInsert, ResultOk or ResultCancel.
 */
#include "texeditor/ui/templates/twnd_templates.h"

#include <QFile>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/templates/template_cell_drawer.h"
#include "texeditor/ui/templates/templates_pictures.h"

namespace tessary {
namespace {

// The column width FormResize divides by, equal to the drawer's cell height.
constexpr int kCellSide = 180;

// An empty path or a failed status check counts as no file; the error code keeps the check from
// throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

controls::TAlignSpeedButton* NewButton(QWidget* parent, const char* name, const char* picture) {
  auto* button = new controls::TAlignSpeedButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(72, 23);
  button->setFlat(true);
  button->setIcon(templatespicture(picture));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

Twnd_templates::Twnd_templates(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Twnd_templates"));
  relist_ = new QTimer(this);
  relist_->setSingleShot(true);
  // With interval 0, the timer fires once the event loop has handled the events already queued.
  relist_->setInterval(0);
  connect(relist_, &QTimer::timeout, this, [this] { FormShow(); });
  resize(490, 292);
  QFont face(QStringLiteral("Tahoma"));
  face.setPixelSize(11);
  setFont(face);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  QFont cells(QStringLiteral("Tahoma"));
  cells.setPixelSize(9);
  ListBox1->setFont(cells);
  ListBox1->setFrameShape(QFrame::NoFrame);
  ListBox1->setViewMode(QListView::ListMode);
  ListBox1->setFlow(QListView::TopToBottom);
  ListBox1->setResizeMode(QListView::Adjust);
  ListBox1->setMovement(QListView::Static);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setAutoFillBackground(true);
  QPalette face3d = ListBox1->palette();
  // Cells' background uses the button colour instead of the base colour.
  face3d.setColor(QPalette::Base, face3d.color(QPalette::Button));
  ListBox1->setPalette(face3d);
  // Owned by the list; it keeps a reference to this window to look up paths and to request
  // relisting.
  auto* drawer = new TTemplateCellDrawer(*this, ListBox1);
  ListBox1->setItemDelegate(drawer);
  // Resize events of the viewport reach eventFilter, which lays the cells out again.
  ListBox1->viewport()->installEventFilter(this);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedWidth(80);
  Panel1->setFrameShape(QFrame::Box);
  Panel1->setFrameShadow(QFrame::Plain);
  btn_delete = NewButton(Panel1, "btn_delete", "delete");
  btn_rename = NewButton(Panel1, "btn_rename", "rename");
  btn_insert = NewButton(Panel1, "btn_insert", "insert");
  btn_ok = NewButton(Panel1, "btn_ok", "ok");
  auto* buttons = new QVBoxLayout(Panel1);
  buttons->setContentsMargins(3, 3, 3, 3);
  buttons->setSpacing(2);
  buttons->addWidget(btn_delete);
  buttons->addWidget(btn_rename);
  buttons->addStretch(1);
  buttons->addWidget(btn_insert);
  buttons->addWidget(btn_ok);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(ListBox1, 1);
  row->addWidget(Panel1);

  ApplyForm("Twnd_templates", this);
  // Starts in edit mode: OK is shown and insert is hidden.
  setInsertMode(false);
  connect(btn_delete, &QToolButton::clicked, this, [this] { btn_deleteClick(); });
  connect(btn_rename, &QToolButton::clicked, this, [this] { btn_renameClick(); });
  connect(btn_insert, &QToolButton::clicked, this, [this] { btn_insertClick(); });
  connect(btn_ok, &QToolButton::clicked, this, [this] { btn_okClick(); });
}

Twnd_templates::~Twnd_templates() = default;

// folder_ is prefixed directly to file names in templatepath and in FormShow.
void Twnd_templates::setFolder(const std::string& folder) { folder_ = txd::addbackslash(folder); }

void Twnd_templates::setInsertMode(bool insert) {
  btn_insert->setVisible(insert);
  btn_ok->setVisible(!insert);
}

std::string Twnd_templates::templatepath(int row) const {
  // A negative row means the current one; with nothing current, or a row past the end of the list,
  // the path is empty.
  if (row < 0) row = ListBox1->currentRow();
  const QListWidgetItem* item = row < 0 ? nullptr : ListBox1->item(row);
  if (!item) return {};
  // encodeName turns the displayed name back into local 8-bit file name bytes, reversing
  // decodeName in FormShow.
  return folder_ + QFile::encodeName(item->text()).toStdString();
}

void Twnd_templates::FormShow() {
  // Stops any pending relisting, since this listing covers it.
  relist_->stop();
  std::vector<std::string> names;
  txd::listfiles(folder_, "*.template", names);
  QStringList lines;
  for (const std::string& name : names)
    if (IsFile(folder_ + name)) lines.push_back(QFile::decodeName(name.c_str()));
  // Updates stay off while the list is rebuilt, so no cell is painted against a half-filled list.
  ListBox1->setUpdatesEnabled(false);
  ListBox1->clear();
  ListBox1->addItems(lines);
  // Selects the first template so that insert, rename and delete have a target; an empty folder
  // leaves no current row, and those buttons then do nothing.
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  ListBox1->setUpdatesEnabled(true);
  ListBox1->viewport()->update();
}

void Twnd_templates::ListLater() {
  // A timer of the window's own: requests while one is pending come to one
  // listing, and it runs also when the request is made inside a posted event
  // that a nested event loop is handling.
  relist_->start();
}

void Twnd_templates::showEvent(QShowEvent* event) {
  // Centred only on the first show; later shows keep the place the user moved it to.
  if (!placed_) {
    placed_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
  // Relists at every show, so files changed while the window was hidden appear.
  FormShow();
}

bool Twnd_templates::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1->viewport() && event->type() == QEvent::Resize) FormResize();
  return QDialog::eventFilter(watched, event);
}

void Twnd_templates::FormResize() {
  // As many columns of 180 pixels as fit, sharing the width; a list narrower
  // than one column shows one column as wide as itself.
  const int width = ListBox1->viewport()->width();
  // Example: width 500 gives 2 columns of 250. Width 150 gives 0 columns, so one column 150 wide
  // with no wrapping.
  const int columns = width / kCellSide;
  auto* drawer = static_cast<TTemplateCellDrawer*>(ListBox1->itemDelegate());
  drawer->setCellWidth(columns > 0 ? width / columns : width);
  // Without wrapping, the TopToBottom flow keeps every cell in a single column.
  ListBox1->setWrapping(columns > 0);
  // The cells take their new width.
  ListBox1->doItemsLayout();
}

void Twnd_templates::btn_insertClick() {
  if (ListBox1->currentRow() < 0) return;
  // A file deleted after the listing is not inserted; the list is refreshed instead.
  if (IsFile(templatepath())) {
    done(ResultInsert);
    return;
  }
  FormShow();
}

void Twnd_templates::btn_okClick() { done(ResultOk); }

void Twnd_templates::reject() { done(ResultCancel); }

void Twnd_templates::btn_deleteClick() {
  if (ListBox1->currentRow() < 0) return;
  const std::string path = templatepath();
  std::error_code ec;
  // Removal errors go into ec and are ignored; the relisting shows whether the file is still
  // there.
  if (IsFile(path)) std::filesystem::remove(path, ec);
  FormShow();
}

void Twnd_templates::btn_renameClick() {
  if (ListBox1->currentRow() < 0) return;
  const std::string path = templatepath();
  if (!IsFile(path)) {
    FormShow();
    return;
  }
  const auto typed = dialogs::current().input(
      {ResString(TextTemplateNameCaption), ResString(TextTemplateRenamePrompt), txd::extractfilename(path)});
  // Cancelling the input leaves the list as it is.
  if (!typed) return;
  // A name that would reach outside the folder, or a name already taken,
  // leaves the file as it is.
  const std::string target = txd::templatefilepath(folder_, *typed);
  // The rename's result is not checked; the relisting that follows shows the outcome.
  if (!target.empty()) txd::renamenoreplace(path, target);
  FormShow();
}

}  // namespace tessary
