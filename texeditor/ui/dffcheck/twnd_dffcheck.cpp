/*
 * The check window builds four lists in a two-column grid, with the model's names on the left and
 * the dictionary's on the right. CheckModel reads a model's texture and alpha names into the left
 * lists and then runs the Refresh step, btn_redoClick. That step reloads the right lists from the
 * host's textures in ASCII lower case and marks every line of all four lists against its
 * counterpart under kFoundRole, which TCheckListDrawer turns into a check or a cross. RunDffCheck
 * asks the file dialog for a model and hands it to CheckModel.
 */
#include "texeditor/ui/dffcheck/twnd_dffcheck.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <vector>

#include "platform/codepage/codepage_qt.h"
#include "platform/dialogs/dialogs.h"
#include "platform/locale/ascii_case.h"
#include "platform/widgets/file_dialog_component.h"
#include "texeditor/dff/dff_commands.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/dffcheck/check_list_drawer.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/props/image_command_host.h"

namespace tessary {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 420;
constexpr int kTopListHeight = 150;

// Reads the lines back into code-page strings, the form findlistname compares, since the lists
// hold the only copy of the names.
std::vector<std::string> Names(const QListWidget& list) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) names.push_back(codepage::fromQString(list.item(i)->text()));
  return names;
}

// The new lines carry no mark until Mark runs over them.
void Fill(QListWidget& list, const std::vector<std::string>& names) {
  list.clear();
  for (const std::string& name : names) list.addItem(codepage::toQString(name));
}

// Marks every line of `list` found or missing in `counterpart`.
void Mark(QListWidget& list, const QListWidget& counterpart) {
  // The counterpart is read once, not once per line: 20 lines against 30 names cost 30 conversions
  // instead of 600.
  const std::vector<std::string> other = Names(counterpart);
  for (int i = 0; i < list.count(); ++i) {
    QListWidgetItem* item = list.item(i);
    // A result below 0 marks the line missing, so a list whose counterpart is empty shows only
    // crosses.
    item->setData(kFoundRole, dff::findlistname(other, codepage::fromQString(item->text())) >= 0);
  }
}

}  // namespace

Twnd_dffcheck::Twnd_dffcheck(TImageCommandHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      host_(host) {
  setObjectName(QStringLiteral("Twnd_dffcheck"));
  // The width is held; the height is the user's.
  setMinimumWidth(kWidth);
  // With the minimum width, this pins the width at 270 pixels.
  setMaximumWidth(kWidth);
  resize(kWidth, kHeight);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  list_dffimages = NewList("list_dffimages");
  list_dffalphas = NewList("list_dffalphas");
  list_txdimages = NewList("list_txdimages");
  list_txdalphas = NewList("list_txdalphas");
  // The top lists keep 150 pixels; stretched row 2 takes whatever height the user gives the
  // window.
  list_dffimages->setFixedHeight(kTopListHeight);
  list_txdimages->setFixedHeight(kTopListHeight);
  btn_redo = new controls::TAlignSpeedButton(this);
  btn_redo->setObjectName(QStringLiteral("btn_redo"));
  btn_redo->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btn_redo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  btn_redo->setFixedHeight(24);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(list_dffimages, 1, 0);
  grid->addWidget(list_txdimages, 1, 1);
  grid->addWidget(list_dffalphas, 2, 0);
  grid->addWidget(list_txdalphas, 2, 1);
  grid->addWidget(btn_redo, 3, 0, 1, 2);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  ApplyForm("Twnd_dffcheck", this);
  connect(btn_redo, &QToolButton::clicked, this, [this] { btn_redoClick(); });
}

Twnd_dffcheck::~Twnd_dffcheck() = default;

QListWidget* Twnd_dffcheck::NewList(const char* name) {
  auto* list = new QListWidget(this);
  list->setObjectName(QLatin1String(name));
  // The drawer is parented to its list and goes with it; uniform item sizes hold because its size
  // hint never varies.
  list->setItemDelegate(new TCheckListDrawer(list));
  list->setUniformItemSizes(true);
  // Names wider than the list are elided by the drawer instead of scrolled.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return list;
}

void Twnd_dffcheck::CheckModel(const std::string& path) {
  std::vector<std::string> textures, alphas;
  // Read before any list is touched, so a model that raises here leaves the window as it was.
  dff::collectdffnames(path, textures, alphas);
  Fill(*list_dffimages, textures);
  Fill(*list_dffalphas, alphas);
  Label1->setText(ResText(TextDffLabel) + codepage::toQString(txd::extractfilename(path)));
  // Refreshes so the new model's lines are marked against the current dictionary before the window
  // appears.
  btn_redoClick();
  show();
  raise();
}

void Twnd_dffcheck::btn_redoClick() {
  list_txdimages->clear();
  list_txdalphas->clear();
  // The right side is always reread from the host, so edits made since the last check show.
  Label2->setText(ResText(TextTxdLabel) + codepage::toQString(txd::extractfilename(host_.txdpath())));
  for (const auto& texture : host_.images()) {
    list_txdimages->addItem(codepage::toQString(locales::asciiLower(texture->texturename)));
    // Only textures whose alpha flag is 1 add an alpha name, so the alpha list can be shorter than
    // the image list.
    if (texture->hasalpha == 1) list_txdalphas->addItem(codepage::toQString(locales::asciiLower(texture->alphaname)));
  }
  // Each side is marked against the other: a name the model asks for but the dictionary lacks gets
  // a cross on the left, and a dictionary name the model never uses gets one on the right.
  Mark(*list_dffimages, *list_txdimages);
  Mark(*list_dffalphas, *list_txdalphas);
  Mark(*list_txdimages, *list_dffimages);
  Mark(*list_txdalphas, *list_dffalphas);
  for (QListWidget* list : {list_dffimages, list_dffalphas, list_txdimages, list_txdalphas}) list->viewport()->update();
}

void Twnd_dffcheck::showEvent(QShowEvent* event) {
  // Centred on the screen when first shown; later showings keep the place
  // the user gave it.
  if (!placed_) {
    // Set first, so only the first showing centres the window.
    placed_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  QWidget::showEvent(event);
}

void RunDffCheck(widgets::TFileDialogComponent& dialog, Twnd_dffcheck& window) {
  // The dialog opens with no name preset; afterwards the chosen file stays in the request, and
  // only the first of several chosen files is checked.
  dialog.Request.fileName.clear();
  const auto files = dialogs::current().openFiles(dialog.Request);
  if (!files || files->empty()) return;
  dialog.Request.fileName = files->front();
  window.CheckModel(files->front());
}

}  // namespace tessary
