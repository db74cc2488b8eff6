// The main window: its components, menus and tool bar, and the window's own
// events (create, show, close, the size grip).

#include "texeditor/ui/twnd_tessary.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/widgets/action_icons.h"
#include "platform/widgets/event_pump.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/splitter.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/txd/window_hooks.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/controls/zyn_dragdrop.h"
#include "texeditor/ui/controls/zyn_edit.h"
#include "texeditor/ui/imgpanel/img_entry_list.h"
#include "texeditor/ui/picture_panel.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/program_pictures.h"
#include "texeditor/ui/dffcheck/twnd_dffcheck.h"
#include "texeditor/ui/props/twnd_newimage.h"
#include "texeditor/ui/templates/twnd_templates.h"
#include "texeditor/ui/props/twnd_txdproperties.h"
#include "texeditor/ui/size_grip.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/txd_list_delegate.h"

namespace tessary {
namespace {

// Paints of one widget reported to a handler.
class PaintWatcher : public QObject {
 public:
  // Owned by its parent through the QObject tree; CreateComponents makes Splitter1 both parent and
  // watched widget, so the watcher goes away with the splitter.
  PaintWatcher(QObject* parent, std::function<void()> onPaint) : QObject(parent), onPaint_(std::move(onPaint)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) onPaint_();
    // Returning false lets the paint still reach the widget; the handler runs just before the
    // widget paints itself.
    return false;
  }

 private:
  std::function<void()> onPaint_;
};

// Strips margins and spacing so nested panels sit flush, and hands the layout back so it can wrap
// the constructor call.
QBoxLayout* bare(QBoxLayout* l) {
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  return l;
}

}  // namespace

Twnd_tessary::Twnd_tessary(QStringList arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(std::move(arguments)) {
  setObjectName("Twnd_tessary");
  InstallProgramResources();
  InstallProgramPictures();
  // The font is set before any component exists, because children inherit it and ListWidthFor and
  // FitFixedParts measure captions in it.
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  setFont(f);
  CreateComponents();
  // Menus come after the components: CreateMenus reads btn_imgpanl's checked state and sets
  // ListBox1's context-menu policy.
  CreateMenus();
  CreateDialogs();
  ApplyForm("Twnd_tessary", this);
  ConnectEvents();
  // FitFixedParts reads size hints and PlaceOnScreen the minimum size hint, so both run only after
  // every part and font is in place.
  FitFixedParts();
  FitListToItems();
  PlaceOnScreen();
  // Long operations let pending window messages run between textures.
  txd::processmessages = [] { widgets::processPendingEvents(); };
  // FormCreate runs last, once wnd_templates exists, since it sets that window's folder.
  widgets::guarded([&] { FormCreate(); });
}

// The global hook is cleared first so long operations never call back into a window being
// destroyed; then each child's connections to this window are cut, because the children are
// deleted only after this body, by the base destructors.
Twnd_tessary::~Twnd_tessary() {
  txd::processmessages = nullptr;
  for (QObject* o : findChildren<QObject*>()) disconnect(o, nullptr, this, nullptr);
}

QAction* Twnd_tessary::NewAction(const char* name) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  addAction(a);  // shortcuts work wherever the focus is in the window
  return a;
}

// An icon starting with ':' is a Qt resource path loaded with ProgramIcon, e.g.
// ":/tessary/go-up.svg"; any other text, e.g. "document-open", is an action icon name; nullptr
// leaves the button without an icon.
QToolButton* Twnd_tessary::NewToolButton(QWidget* parent, const char* name, const char* icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setAutoRaise(true);
  // NoFocus keeps the keyboard focus in the list or edit field when a tool button is clicked.
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setIconSize(QSize(16, 16));
  if (icon) b->setIcon(icon[0] == ':' ? widgets::ProgramIcon(QString::fromLatin1(icon)) : widgets::ActionIcon(icon));
  return b;
}

// Builds a row of imgpanel, Splitter2 and editorarea; editorarea stacks the tool bar, a body row
// of TxdList, Splitter1 and the image area, and the view options. The stretch factor 1 on
// editorarea and the image area sends any extra width to the view.
void Twnd_tessary::CreateComponents() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  auto* row = bare(new QHBoxLayout(client));
  CreateImgPanel(client);
  // Splitter2 is given imgpanel, so CreateImgPanel must run first.
  Splitter2 = new widgets::TSplitter(Qt::Horizontal, imgpanel, client);
  Splitter2->setObjectName("Splitter2");
  Splitter2->setFixedWidth(3);
  Splitter2->MinSize = 100;

  editorarea = new QWidget(client);
  editorarea->setObjectName("editorarea");
  auto* col = bare(new QVBoxLayout(editorarea));
  CreateToolBar(editorarea);
  col->addWidget(Panel3);
  auto* body = new QWidget(editorarea);
  body->setObjectName("editorbody");
  auto* bodyrow = bare(new QHBoxLayout(body));

  TxdList = new QListWidget(body);
  TxdList->setObjectName("TxdList");
  // The list starts at the width for kItemHeight; FitListToItems then sets the sizes around it.
  TxdList->setFixedWidth(ListWidthFor(kItemHeight));
  TxdList->setUniformItemSizes(true);
  TxdList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Scrolling per item keeps the list's top line a whole thumbnail.
  TxdList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  TxdList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TxdList->setBackgroundRole(QPalette::Button);
  QPalette lp = TxdList->palette();
  // Item views paint their viewport with Base, so Base gets the Button colour to match the
  // background role set above.
  lp.setColor(QPalette::Base, lp.color(QPalette::Button));
  TxdList->setPalette(lp);
  TxdListDrawer = new TxdListDelegate(this, TxdList);
  TxdList->setItemDelegate(TxdListDrawer);
  Splitter1 = new widgets::TSplitter(Qt::Horizontal, TxdList, body);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setFixedWidth(3);
  Splitter1->MinSize = 100;
  // The paint handler is wrapped in guarded like every other event handler of the window.
  Splitter1->installEventFilter(new PaintWatcher(Splitter1, [this] { widgets::guarded([&] { Splitter1Paint(); }); }));

  auto* right = new QWidget(body);
  right->setObjectName("imagearea");
  imagearea = right;
  auto* rightcol = bare(new QVBoxLayout(right));
  // ScrollBox1 goes into the right column, but the option panel is created in editorarea, so it is
  // added to col further down, not here.
  CreateImageArea(right, editorarea);
  rightcol->addWidget(ScrollBox1, 1);

  bodyrow->addWidget(TxdList);
  bodyrow->addWidget(Splitter1);
  bodyrow->addWidget(right, 1);
  col->addWidget(body, 1);
  // The view options run under the list and the view together: under the
  // view alone they would keep the view, and so the window, wider than a
  // small screen.
  col->addWidget(Panel_imageoptionpanel);

  row->addWidget(imgpanel);
  row->addWidget(Splitter2);
  row->addWidget(editorarea, 1);
  setCentralWidget(client);
}

void Twnd_tessary::CreateImgPanel(QWidget* parent) {
  imgpanel = new QWidget(parent);
  imgpanel->setObjectName("imgpanel");
  imgpanel->setFixedWidth(150);
  auto* col = bare(new QVBoxLayout(imgpanel));
  Panel5 = new TPicturePanel(imgpanel, true);
  Panel5->setObjectName("Panel5");
  Panel5->setFixedHeight(27);
  auto* bar = new QHBoxLayout(Panel5);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(0);
  QFont small = font();
  small.setPixelSize(9);
  btn_openimg = new controls::TAlignSpeedButton(Panel5);
  btn_openimg->setObjectName("btn_openimg");
  btn_imgactions = new controls::TAlignSpeedButton(Panel5);
  btn_imgactions->setObjectName("btn_imgactions");
  for (controls::TAlignSpeedButton* b : {btn_openimg, btn_imgactions}) {
    b->setFixedSize(73, 23);
    b->setFont(small);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  btn_imgactions->setEnabled(false);
  ListBox1 = new TImgEntryList(imgpanel);
  ListBox1->setObjectName("ListBox1");
  inp_find = new controls::TZyn_edit(imgpanel);
  inp_find->setObjectName("inp_find");
  inp_find->setFixedHeight(21);
  col->addWidget(Panel5);
  col->addWidget(ListBox1, 1);
  col->addWidget(inp_find);
}

void Twnd_tessary::CreateToolBar(QWidget* parent) {
  Panel3 = new TPicturePanel(parent, true);
  Panel3->setObjectName("Panel3");
  Panel3->setFixedHeight(27);
  auto* bar = new QHBoxLayout(Panel3);
  bar->setContentsMargins(2, 1, 2, 1);
  bar->setSpacing(0);
  btn_open = NewToolButton(Panel3, "btn_open", "document-open");
  btn_save = NewToolButton(Panel3, "btn_save", "document-save");
  btn_import1 = NewToolButton(Panel3, "btn_import1", "insert-image");
  btn_export1 = NewToolButton(Panel3, "btn_export1", "document-save-as");
  btn_flip = NewToolButton(Panel3, "btn_flip", "object-flip-vertical");
  // The theme's arrows are grey symbols that look disabled beside the
  // coloured icons of the other buttons: these are the program's own.
  btn_up = NewToolButton(Panel3, "btn_up", ":/tessary/go-up.svg");
  btn_down = NewToolButton(Panel3, "btn_down", ":/tessary/go-down.svg");
  btn_properties = NewToolButton(Panel3, "btn_properties", "document-properties");
  btn_zoomin = NewToolButton(Panel3, "btn_zoomin", ":/tessary/zoom-in.svg");
  btn_zoomout = NewToolButton(Panel3, "btn_zoomout", ":/tessary/zoom-out.svg");
  lt = NewToolButton(Panel3, "lt", "format-justify-fill");
  lt->setCheckable(true);
  btn_imgpanl = NewToolButton(Panel3, "btn_imgpanl", "view-restore");
  btn_imgpanl->setCheckable(true);
  btn_imgpanl->setChecked(true);
  // The arrows, zoom, lt and the panel toggle show only their icons; the other buttons keep the
  // text beside the icon that NewToolButton sets.
  for (QToolButton* b : {btn_up, btn_down, btn_zoomin, btn_zoomout, lt, btn_imgpanl})
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (QToolButton* b : {btn_open, btn_save, btn_import1, btn_export1, btn_flip, btn_up, btn_down, btn_properties,
                         btn_zoomin, btn_zoomout, lt})
    bar->addWidget(b);
  // The stretch pushes btn_imgpanl to the far right of the bar.
  bar->addStretch(1);
  bar->addWidget(btn_imgpanl);
}

void Twnd_tessary::CreateImageArea(QWidget* parent, QWidget* barparent) {
  ScrollBox1 = new QScrollArea(parent);
  ScrollBox1->setObjectName("ScrollBox1");
  // With widgetResizable off, txdview keeps its own size and the scroll bars appear when it is
  // larger than the area; scaled contents stretch the picture to that size. Size 0×0 shows nothing
  // until a texture is loaded.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  txdview = new QLabel;
  txdview->setObjectName("txdview");
  txdview->setScaledContents(true);
  txdview->resize(0, 0);
  ScrollBox1->setWidget(txdview);

  Panel_imageoptionpanel = new TPicturePanel(barparent);
  Panel_imageoptionpanel->setObjectName("Panel_imageoptionpanel");
  Panel_imageoptionpanel->setFixedHeight(19);
  auto* bar = bare(new QHBoxLayout(Panel_imageoptionpanel));
  viewbuttons = new QButtonGroup(this);
  viewbuttons->setExclusive(true);
  btn_view_image = NewToolButton(Panel_imageoptionpanel, "btn_view_image", nullptr);
  btn_view_alpha = NewToolButton(Panel_imageoptionpanel, "btn_view_alpha", nullptr);
  btn_view_alphamix = NewToolButton(Panel_imageoptionpanel, "btn_view_alphamix", nullptr);
  // The group ids follow the button order: 0 image, 1 alpha, 2 alpha mix. Being exclusive, the
  // group keeps one of them checked at a time.
  int id = 0;
  for (QToolButton* b : {btn_view_image, btn_view_alpha, btn_view_alphamix}) {
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setCheckable(true);
    viewbuttons->addButton(b, id++);
    bar->addWidget(b);
  }
  btn_view_image->setChecked(true);
  bar->addStretch(1);
  BitBtn1 = NewToolButton(Panel_imageoptionpanel, "BitBtn1", nullptr);
  BitBtn1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BitBtn1->setVisible(false);
  bar->addWidget(BitBtn1);
  gameid = new QComboBox(Panel_imageoptionpanel);
  gameid->setObjectName("gameid");
  QFont small = font();
  small.setPointSize(7);
  gameid->setFont(small);
  // Entry i of the combo box is kGameTargets[i]; index -1 shows no game until one is chosen.
  for (const txd::GameTarget& g : txd::kGameTargets) gameid->addItem(QString::fromLatin1(g.name));
  gameid->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  gameid->setCurrentIndex(-1);
  bar->addWidget(gameid);
  Image5 = new TSizeGrip(Panel_imageoptionpanel);
  Image5->setObjectName("Image5");
  // The grip sits at the bottom of the 19-pixel bar, in the window's bottom right corner.
  bar->addWidget(Image5, 0, Qt::AlignBottom);
}

void Twnd_tessary::CreateMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  setMenuBar(MainMenu1);
  auto menu = [](QWidget* parent, const char* name) {
    auto* m = new QMenu(parent);
    m->setObjectName(name);
    return m;
  };
  File1 = menu(MainMenu1, "File1");
  MainMenu1->addMenu(File1);
  CreatenewTXD1 = NewAction("CreatenewTXD1");
  Open1 = NewAction("Open1");
  Savetxd1 = NewAction("Savetxd1");
  SaveTXDas1 = NewAction("SaveTXDas1");
  ToggleIMGEditor1 = NewAction("ToggleIMGEditor1");
  ToggleIMGEditor1->setCheckable(true);
  ToggleIMGEditor1->setChecked(btn_imgpanl->isChecked());  // the panel is shown at start
  UVFlip1 = NewAction("UVFlip1");
  Batchconvert1 = NewAction("Batchconvert1");
  Batchconvert1->setVisible(false);
  Dffcheck1 = NewAction("Dffcheck1");
  Debuginfo1 = NewAction("Debuginfo1");
  Debuginfo1->setCheckable(true);
  Debuginfo1->setVisible(false);
  Exit1 = NewAction("Exit1");
  // The separators split the file commands from the tools and from Exit.
  File1->addActions({CreatenewTXD1, Open1, Savetxd1, SaveTXDas1});
  File1->addSeparator();
  File1->addActions({ToggleIMGEditor1, UVFlip1, Batchconvert1, Dffcheck1, Debuginfo1});
  File1->addSeparator();
  File1->addAction(Exit1);
  File1->setDefaultAction(Open1);
  Open1->setIcon(widgets::ActionIcon("document-open"));
  Savetxd1->setIcon(widgets::ActionIcon("document-save"));
  SaveTXDas1->setIcon(widgets::ActionIcon("document-save-as"));
  Exit1->setIcon(widgets::ActionIcon("application-exit"));

  Image1 = menu(MainMenu1, "Image1");
  MainMenu1->addMenu(Image1);
  New1 = NewAction("New1");
  Exportbmp1 = NewAction("Exportbmp1");
  Exporttobmps1 = NewAction("Exporttobmps1");
  Exporttga1 = NewAction("Exporttga1");
  exporttotgas1 = NewAction("exporttotgas1");
  Specialprocessing1 = NewAction("Specialprocessing1");
  Specialprocessing1->setEnabled(false);
  Decompressallimages1 = NewAction("Decompressallimages1");
  Compressallimages1 = NewAction("Compressallimages1");
  renamealphastobeZmodelercompatible1 = NewAction("renamealphastobeZmodelercompatible1");
  Properties1 = NewAction("Properties1");
  btn_delete = NewAction("btn_delete");
  btn_duplicate = NewAction("btn_duplicate");
  Image1->addAction(New1);
  Image1->addSeparator();
  Image1->addActions({Exportbmp1, Exporttobmps1, Exporttga1, exporttotgas1});
  Image1->addSeparator();
  Image1->addActions({Specialprocessing1, Decompressallimages1, Compressallimages1,
                      renamealphastobeZmodelercompatible1});
  Image1->addSeparator();
  Image1->addActions({Properties1, btn_delete, btn_duplicate});
  Image1->addSeparator();
  // Templates1 is a submenu of Image1, so it is disabled whenever Image1 is.
  Templates1 = menu(Image1, "Templates1");
  Insertimagefromtemplate1 = NewAction("Insertimagefromtemplate1");
  Addtotemplates1 = NewAction("Addtotemplates1");
  Edittemplates1 = NewAction("Edittemplates1");
  Templates1->addActions({Insertimagefromtemplate1, Addtotemplates1, Edittemplates1});
  Image1->addMenu(Templates1);
  Image1->setDefaultAction(Exportbmp1);

  Aboutmenu1 = menu(MainMenu1, "Aboutmenu1");
  MainMenu1->addMenu(Aboutmenu1);
  About1 = NewAction("About1");
  DXTdll1 = NewAction("DXTdll1");
  Aboutmenu1->addActions({About1, DXTdll1});
  Aboutmenu1->setDefaultAction(About1);

  // exportmenu and imgactionmenu are never added to the menu bar; both are owned by the window.
  exportmenu = menu(this, "exportmenu");
  PNG1 = NewAction("PNG1");
  Exportalltexturestopngimages1 = NewAction("Exportalltexturestopngimages1");
  BMP1 = NewAction("BMP1");
  Exportalltexturestobmps1 = NewAction("Exportalltexturestobmps1");
  TGA1 = NewAction("TGA1");
  Exportalltexturestotga1 = NewAction("Exportalltexturestotga1");
  exportmenu->addActions(
      {PNG1, Exportalltexturestopngimages1, BMP1, Exportalltexturestobmps1, TGA1, Exportalltexturestotga1});

  imgactionmenu = menu(this, "imgactionmenu");
  Import1 = NewAction("Import1");
  Export1 = NewAction("Export1");
  Add1 = NewAction("Add1");
  Delete1 = NewAction("Delete1");
  Rename1 = NewAction("Rename1");
  imgactionmenu->addActions({Import1, Export1, Add1});
  imgactionmenu->addSeparator();
  imgactionmenu->addActions({Delete1, Rename1});
  // With the custom policy ListBox1 shows no menu of its own on a right click and emits
  // customContextMenuRequested instead.
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void Twnd_tessary::CreateDialogs() {
  // The dialogs are created once and owned by the window; wnd_dffcheck also gets the main window
  // itself.
  wnd_txdproperties = new Twnd_txdproperties(this);
  wnd_newimage = new Twnd_newimage(this);
  wnd_dffcheck = new Twnd_dffcheck(*this, this);
  wnd_templates = new Twnd_templates(this);
  // Files dropped from a file manager anywhere on the window.
  Zyn_dragdrop1 = new controls::TZyn_dragdrop(this);
  Zyn_dragdrop1->setObjectName("Zyn_dragdrop1");
  Zyn_dragdrop1->setActive(true);
  auto dialog = [this](const char* name) {
    auto* d = new widgets::TFileDialogComponent(this);
    d->setObjectName(name);
    return d;
  };
  OpenDialog1 = dialog("OpenDialog1");
  // OpenDialog1 accepts only a file that already exists.
  OpenDialog1->Request.hideReadOnly = true;
  OpenDialog1->Request.pathMustExist = true;
  OpenDialog1->Request.fileMustExist = true;
  SaveDialog2 = dialog("SaveDialog2");
  SaveDialog2->Request.overwritePrompt = true;
  SaveDialog2->Request.defaultExt = "txd";
  OpenDialog2 = dialog("OpenDialog2");
  SaveDialog1 = dialog("SaveDialog1");
  OpenDialog3 = dialog("OpenDialog3");
  Openimg = dialog("Openimg");
  dlganyfile = dialog("dlganyfile");
  dlggtafiles = dialog("dlggtafiles");
}

void Twnd_tessary::ConnectEvents() {
  using W = Twnd_tessary;
  // Each handler, whether member pointer or lambda, is connected through connectGuarded.
  auto on = [this](QAction* a, auto handler) { widgets::connectGuarded(a, &QAction::triggered, this, handler); };
  auto click = [this](QToolButton* b, auto handler) {
    widgets::connectGuarded(b, &QToolButton::clicked, this, handler);
  };
  on(CreatenewTXD1, &W::CreatenewTXD1Click);
  on(Open1, &W::btn_openClick);
  on(Savetxd1, &W::Savetxd1Click);
  on(SaveTXDas1, [this] { SaveTXDas1Click(); });
  on(ToggleIMGEditor1, &W::ToggleIMGEditor1Click);
  on(UVFlip1, &W::UVFlip1Click);
  on(Batchconvert1, &W::Batchconvert1Click);
  on(Dffcheck1, &W::Dffcheck1Click);
  on(Debuginfo1, &W::Debuginfo1Click);
  on(Exit1, &W::Exit1Click);
  on(New1, &W::New1Click);
  // The Image menu's single exports run the same handlers as the export menu's PNG/BMP/TGA
  // entries, e.g. both Exportbmp1 and BMP1 run BMP1Click.
  on(Exportbmp1, &W::BMP1Click);
  on(Exporttobmps1, &W::Exportalltexturestobmps1Click);
  on(Exporttga1, &W::TGA1Click);
  on(exporttotgas1, &W::Exportalltexturestotga1Click);
  on(Decompressallimages1, &W::Decompressallimages1Click);
  on(Compressallimages1, &W::Compressallimages1Click);
  on(renamealphastobeZmodelercompatible1, &W::renamealphastobeZmodelercompatible1Click);
  on(Properties1, &W::btn_propertiesClick);
  on(btn_delete, &W::btn_deleteClick);
  on(btn_duplicate, &W::btn_duplicateClick);
  on(Insertimagefromtemplate1, &W::Insertimagefromtemplate1Click);
  on(Addtotemplates1, &W::Addtotemplates1Click);
  on(Edittemplates1, &W::Edittemplates1Click);
  on(About1, &W::About1Click);
  on(DXTdll1, &W::DXTdll1Click);
  on(PNG1, &W::PNG1Click);
  on(Exportalltexturestopngimages1, &W::Exportalltexturestopngimages1Click);
  on(BMP1, &W::BMP1Click);
  on(Exportalltexturestobmps1, &W::Exportalltexturestobmps1Click);
  on(TGA1, &W::TGA1Click);
  on(Exportalltexturestotga1, &W::Exportalltexturestotga1Click);

  click(btn_open, &W::btn_openClick);
  click(btn_save, &W::Savetxd1Click);
  click(btn_import1, &W::btn_import1Click);
  click(btn_export1, &W::btn_export1Click);
  ConnectExportCommands();
  click(btn_flip, &W::btn_flipClick);
  click(btn_up, &W::btn_upClick);
  click(btn_down, &W::btn_downClick);
  click(btn_properties, &W::btn_propertiesClick);
  click(btn_imgpanl, &W::btn_imgpanlClick);
  click(btn_zoomin, &W::btn_zoominClick);
  click(btn_zoomout, &W::btn_zoomoutClick);
  click(lt, &W::ltClick);
  click(btn_view_image, &W::btn_view_imageClick);
  click(btn_view_alpha, &W::btn_view_alphaClick);
  click(btn_view_alphamix, &W::btn_view_alphamixClick);
  click(BitBtn1, &W::BitBtn1Click);
  click(btn_openimg, &W::btn_openimgClick);
  click(btn_imgactions, &W::btn_imgactionsClick);
  ConnectImgPanel();

  // itemSelectionChanged also fires on keyboard moves and on selectrow, so TxdListClick follows
  // every change of selection, not only clicks.
  widgets::connectGuarded(TxdList, &QListWidget::itemSelectionChanged, this, &W::TxdListClick);
  // A double-click opens the same properties command as the tool button and the menu.
  widgets::connectGuarded(TxdList, &QListWidget::itemDoubleClicked, this, &W::btn_propertiesClick);
  // Only the user's choice runs the change handler; an open selects the
  // item without marking the dictionary changed.
  widgets::connectGuarded(gameid, &QComboBox::activated, this, &W::gameidChange);
  Zyn_dragdrop1->onfilesdropped = [this](int numitems, const QStringList& list) {
    widgets::guarded([&] { Zyn_dragdrop1filesdropped(numitems, list); });
  };
  // The handler tells the grip whether the platform took over: true only when a native window
  // exists and it started a bottom-right system resize, false otherwise.
  Image5->OnMouseDown = [this] {
    bool system = false;
    widgets::guarded([&] {
      Image5MouseDown();
      system = false;
      if (QWindow* w = windowHandle()) system = w->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    });
    return system;
  };
}

void Twnd_tessary::FitFixedParts() {
  // The view buttons and the game list have their design widths, or more
  // when their captions need more in the font at hand, so none is cut.
  const std::pair<QWidget*, int> widths[] = {
      {btn_view_image, 70}, {btn_view_alpha, 88}, {btn_view_alphamix, 88}, {gameid, 128}};
  // Example: if "Alpha" needs 95 pixels in the current font, btn_view_alpha gets 95×19; if it
  // needs 60, it stays 88×19. The 19 matches the option panel's height.
  for (const auto& [w, design] : widths) w->setFixedSize(std::max(design, w->sizeHint().width()), 19);
}

void Twnd_tessary::FitListToItems() {
  // The window's least size is the same for both item heights, so the item
  // height toggle never changes the window's size: the list always has room
  // for one whole tall line, and the view keeps, beside its own least
  // width, the room the list takes when its lines are tall.
  TxdList->setMinimumHeight(kTallItemHeight + 2 * TxdList->frameWidth());
  // ListWidthFor grows one-for-one with the item height above its 230-pixel floor, so list width
  // plus the view's least width stays constant. For example, with a tall height of 64 and a
  // current one of 32, the list is 32 pixels narrower and the view's least width 32 wider.
  imagearea->setMinimumWidth(kViewLeastWidth + kTallItemHeight - itemheight_);
}

void Twnd_tessary::PlaceOnScreen() {
  // At least the size at which every part shows whole, at most the screen's
  // free area, and centred inside that area with its top left on it. On a
  // small screen the view gives way: the other parts keep their widths.
  QSize want = size().expandedTo(minimumSizeHint());
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) {
    resize(want);
    return;
  }
  const QRect free = s->availableGeometry();
  // The least size wins over the screen: on a screen smaller than the minimum the window stays
  // larger than the free area.
  want = want.boundedTo(free.size()).expandedTo(minimumSizeHint());
  resize(want);
  QRect place(QPoint(0, 0), want);
  place.moveCenter(free.center());
  // Clamping keeps the title bar reachable. E.g. free area 1280×720 at (0,0), wanted 1280×800: the
  // centred top is -40, so the window is placed at (0,0).
  move(std::max(free.left(), place.left()), std::max(free.top(), place.top()));
}

int Twnd_tessary::ListWidthFor(int itemheight) const {
  // Wide enough for the longest size line beside the thumbnail in this font,
  // and never narrower than the list's own 230 pixels.
  QFont bold = font();
  bold.setBold(true);
  const int text = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Size: 1024*1024, Compressed DXT1"));
  const int scrollbar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Example: text 190, item height 32, scroll bar 16, frame 1 gives 5+190+6+32+3+16+2 = 254; with
  // a text of 150 the sum is 214, so the floor of 230 applies.
  return std::max(230, 5 + text + 6 + itemheight + 3 + scrollbar + 2 * TxdList->frameWidth());
}

void Twnd_tessary::FormCreate() {
  // The window starts with no dictionary, nothing changed and every editing command off.
  filechanged_ = false;
  images_.clear();
  SetEditingEnabled(false);
  // Templates live beside the program, or in the user's data folder when the
  // program's folder cannot be written; a folder that exists already is fine.
  wnd_templates->setFolder(txd::templatesfolder(QCoreApplication::applicationDirPath().toStdString()));
}

void Twnd_tessary::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Spontaneous show events come from the window system, e.g. restoring a minimised window;
  // FormShow runs only for the program's own show calls.
  if (!e->spontaneous()) widgets::guarded([&] { FormShow(); });
}

void Twnd_tessary::closeEvent(QCloseEvent* e) {
  widgets::closeIfAllowed(e, [this] { return FormCloseQuery(); });
}

bool Twnd_tessary::FormCloseQuery() { return SaveChangesFirst(); }

// close() goes through closeEvent, so Exit asks about unsaved changes just like the title bar.
void Twnd_tessary::Exit1Click() { close(); }

void Twnd_tessary::Image5MouseDown() {
  // The grip must not keep the mouse while the system resizes the window.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void Twnd_tessary::SetEditingEnabled(bool on) {
  // Disabling Image1's menu action turns off the whole Image menu, templates included; the file
  // menu keeps new and open available without a dictionary.
  Image1->menuAction()->setEnabled(on);
  for (QAction* a : {Savetxd1, SaveTXDas1}) a->setEnabled(on);
  for (QWidget* w : std::initializer_list<QWidget*>{btn_save, btn_import1, btn_export1, btn_flip, btn_up, btn_down,
                                                     btn_properties, btn_zoomin, btn_zoomout, lt, btn_view_image,
                                                     btn_view_alpha, btn_view_alphamix, gameid})
    w->setEnabled(on);
}

// The item's text is its row number when added, e.g. the third row gets "2".
void Twnd_tessary::appendlistrow() { TxdList->addItem(QString::number(TxdList->count())); }

void Twnd_tessary::clearlist() { TxdList->clear(); }

void Twnd_tessary::repaintlist() {
  // The thumbnail cache is emptied first, so the repaint renders every visible thumbnail anew
  // instead of showing old pictures.
  thumbnails_.clear();
  TxdList->viewport()->update();
}

// Changing the current row changes the selection, which runs TxdListClick; -1 leaves no row
// current.
void Twnd_tessary::selectrow(int index) { TxdList->setCurrentRow(index); }

void Twnd_tessary::settxdpath(const std::string& path) {
  txdpath_ = path;
  // A path set here marks the dictionary as complete.
  txdcomplete_ = true;
  // A dictionary given a new start has no file frame to keep.
  envelope_ = txd::TxdEnvelope{};
}

// TxdList is enabled here as well, as SetEditingEnabled does not touch it.
void Twnd_tessary::enableediting() {
  SetEditingEnabled(true);
  TxdList->setEnabled(true);
  SetCaptionFor(txdpath_);
}

void Twnd_tessary::SetCaptionFor(const std::string& path) {
  // decodeName turns the file name's local 8-bit encoding into the QString shown after the caption
  // prefix.
  setWindowTitle(ResText(TextCaptionPrefix) + QFile::decodeName(txd::extractfilename(path).c_str()));
}

}  // namespace tessary
