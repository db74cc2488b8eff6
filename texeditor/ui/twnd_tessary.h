#pragma once
// The main window of tessary: the open texture dictionary, the owner-drawn
// texture list, the texture view with its view modes and zoom, the IMG
// archive panel, the tool bar and menus, and the state every command of the
// program works on. Component names are the objectNames the window
// description uses; handlers keep the names of the events they serve.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "texeditor/txd/command_line.h"
#include "texeditor/txd/txd_file.h"
#include "texeditor/txd/txd_image_pack.h"
#include "texeditor/ui/convert/convert_host.h"
#include "texeditor/ui/props/image_command_host.h"
#include "texeditor/ui/thumbnail_cache.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QScrollArea;
class QToolButton;

namespace controls {
class TAlignSpeedButton;
class TZyn_dragdrop;
class TZyn_edit;
}  // namespace controls

namespace widgets {
class TFileDialogComponent;
class TSplitter;
}  // namespace widgets

namespace tessary {

class TPicturePanel;
class Twnd_dffcheck;
class Twnd_newimage;
class Twnd_templates;
class Twnd_txdproperties;
class TSizeGrip;
class TxdListDelegate;

class Twnd_tessary : public QMainWindow, private TImageCommandHost, private TConvertHost {
  Q_OBJECT
 public:
  // `arguments` are the program's command-line arguments after its name.
  explicit Twnd_tessary(QStringList arguments = {}, QWidget* parent = nullptr);
  ~Twnd_tessary() override;

  // --- The dictionary and the state the commands of the program share ---
  // The textures in list order; line i of the texture list shows images()[i].
  std::vector<std::unique_ptr<txd::Ttxdimagepack>>& images() override { return images_; }
  int imagecount() const { return static_cast<int>(images_.size()); }
  bool filechanged() const { return filechanged_; }
  bool busy() const { return busy_; }
  const std::string& txdpath() const override { return txdpath_; }
  int viewmode() const { return viewmode_; }
  // The selected line of the texture list, or -1.
  int selectedindex() const override;

  // --- Operations other parts of the program call ---
  // Opens a dictionary; `fromimg` when it was taken out of the open IMG
  // archive. Changed work is offered for saving first, and an open the user
  // cancels there, or whose save does not succeed, does nothing. True when
  // the file was read as the dictionary; false when nothing was opened.
  bool OpenTxdFile(const std::string& path, bool fromimg);
  // Writes the dictionary to `path` in one atomic replacement. False when the
  // save was refused; errors of the writing are raised, with the dictionary
  // still marked changed.
  bool SaveTxdFile(const std::string& path);
  // Marks the dictionary changed and repaints the texture list.
  void filehaschanged() override;
  // Shows the selected texture in the view.
  void TxdListClick() override;
  // Enables the editing controls and shows the file name in the caption.
  void enableediting() override;
  // Runs the command line as showing the window does: opens the dictionary
  // it names, or runs its switch, which then ends the message loop with the
  // switch's status. A switch run calls it without showing the window.
  void RunCommandLine();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  friend class TxdListDelegate;
  friend class TSizeGrip;

  // --- Creation ---
  void CreateComponents();
  void CreateImgPanel(QWidget* parent);
  void CreateToolBar(QWidget* parent);
  // The view in `parent`, its option bar in `barparent`.
  void CreateImageArea(QWidget* parent, QWidget* barparent);
  void CreateMenus();
  void CreateDialogs();
  void ConnectEvents();
  QAction* NewAction(const char* name);
  QToolButton* NewToolButton(QWidget* parent, const char* name, const char* icon);
  void FormCreate();
  void FormShow();
  // True when the window may close.
  bool FormCloseQuery();

  // --- Texture list and view ---
  void TxdListDrawItem(QPainter& canvas, int index, const QRect& rect, QStyle::State state);
  void btn_view_imageClick();
  void btn_view_alphaClick();
  void btn_view_alphamixClick();
  void btn_zoominClick();
  void btn_zoomoutClick();
  void ltClick();
  void Splitter1Paint();
  void Image5MouseDown();
  void Exit1Click();
  // The view's picture at its own size, showing it unstretched.
  void ShowPicture(const QImage& picture);

  // --- File commands and the game target ---
  void btn_openClick();
  void Savetxd1Click();
  // Saves under txdpath, else (or when that fails) through Save as. True
  // when the dictionary was written.
  bool btn_saveClick();
  // True when the dictionary was written under the chosen name.
  bool SaveTXDas1Click();
  void gameidChange();
  void BitBtn1Click();
  void Debuginfo1Click();
  // Asks whether to save changed work first. False when the user cancels or
  // the changes could not be saved, so that what follows must not go on.
  bool SaveChangesFirst() override;
  void SetCaptionFor(const std::string& path);
  // The texture list's first width for lines of this height.
  int ListWidthFor(int itemheight) const;
  // Widths of the parts of fixed size that hold their captions whole.
  void FitFixedParts();
  // The least sizes of the list and the view, which keep the window's least
  // size the same for both item heights.
  void FitListToItems();
  // The window's first size and place on the screen.
  void PlaceOnScreen();
  // The controls that only work on an open dictionary.
  void SetEditingEnabled(bool on);
  void SelectGameItem(std::uint32_t version) override;
  // The texture list as the image commands change it.
  void appendlistrow() override;
  void clearlist() override;
  void repaintlist() override;
  void selectrow(int index) override;
  void settxdpath(const std::string& path) override;

  // --- Commands that the other parts of the program fill in ---
  void CreatenewTXD1Click();
  void ToggleIMGEditor1Click();
  void btn_imgpanlClick();
  void UVFlip1Click();
  void Batchconvert1Click();
  void Dffcheck1Click();
  void New1Click();
  void BMP1Click();
  void TGA1Click();
  void PNG1Click();
  void Exportalltexturestobmps1Click();
  void Exportalltexturestotga1Click();
  void Exportalltexturestopngimages1Click();
  void Decompressallimages1Click();
  void Compressallimages1Click();
  void renamealphastobeZmodelercompatible1Click();
  void btn_propertiesClick();
  void btn_deleteClick();
  void btn_duplicateClick();
  void Insertimagefromtemplate1Click();
  void Addtotemplates1Click();
  void Edittemplates1Click();
  void About1Click();
  void DXTdll1Click();
  void btn_import1Click();
  void btn_export1Click();
  void btn_flipClick();
  void btn_upClick();
  void btn_downClick();
  void btn_openimgClick();
  // Opens an IMG archive (its .dir or .img) in the archive panel.
  void OpenImgFile(const std::string& path);
  void btn_imgactionsClick();
  void Zyn_dragdrop1filesdropped(int numitems, const QStringList& list);

  // --- Batch converter ---
  void hidemainwindow() override;
  void showmainwindow() override;
  bool loaddictionary(const std::string& path) override;
  bool savedictionary(const std::string& path) override;
  void dropchanges(const std::string& path) override;
  const std::vector<std::unique_ptr<txd::Ttxdimagepack>>& dictionarytextures() override;
  void compressalltextures() override;
  void decompressalltextures() override;

  // --- Texture list commands ---
  // The selected texture and its neighbour `step` rows on (-1 the one before,
  // 1 the one after) exchange places, and the selection follows the texture.
  // Nothing happens at the end of the list.
  void MoveSelected(int step);

  // --- Command line, dropped files and UV flip ---
  // Runs a switch on the file names after it and tells whether it did all of
  // its work; why not has been shown. Errors are raised.
  bool RunSwitch(txd::CommandSwitch s);
  bool SetGameSwitch(int gameitem);
  bool ConvertSwitch(bool compress);
  bool ExtractSwitch();
  bool BuildSwitch();
  // The file name given as argument `i` (1 is the one after the switch).
  std::string ArgumentFile(int i) const;
  // Imports each file into the texture of its name, or appends a new texture
  // for it (a placeholder for an entry that names no file). Returns how many
  // entries could not be added or imported; each reason has been shown.
  int AddDroppedFiles(const std::vector<txd::BuildEntry>& files);
  // --- Export and import ---
  enum class ImageFileKind { Bmp, Tga, Png };
  // The double click of the export button, the options of the export and
  // import dialogs, and the export menu's closing.
  void ConnectExportCommands();
  // The selected texture, or nullptr.
  txd::Ttxdimagepack* SelectedTexture();
  void ExportSelected(ImageFileKind kind);
  void ExportAll(ImageFileKind kind);
  // --- IMG archive panel: show/hide, open, list, search, entry actions ---
  void ConnectImgPanel();
  // True while an archive is open, so that the actions have entries to work on.
  bool imgopen() const;
  void ListNames();
  void inp_findChange();
  void ListBox1Click();
  void Import1Click();
  void Export1Click();
  void Add1Click();
  void Delete1Click();
  void Rename1Click();
  void addimgfile(const std::string& path);

  // --- State ---
  std::vector<std::unique_ptr<txd::Ttxdimagepack>> images_;
  int viewmode_ = 0;
  bool filechanged_ = false;
  bool busy_ = false;
  std::string txdpath_;
  // Every texture of the file at txdpath was read. When not, a plain Save
  // asks for a name, so the file keeps the textures that are missing here.
  bool txdcomplete_ = true;
  // What the open file held around its textures, written back by a save
  // under the version word it was read with.
  txd::TxdEnvelope envelope_;
  int exportclickstate_ = 0;
  std::string imgdirpath_;
  bool openedfromimg_ = false;
  int imgindex_ = 0;
  bool txdopenedsinceimg_ = false;
  // The list's item height: 48, or kTallItemHeight while "lt" is down.
  static constexpr int kItemHeight = 48;
  static constexpr int kTallItemHeight = kItemHeight + 70;
  int itemheight_ = kItemHeight;
  // The view's own least width, beside what it keeps for the list's tall
  // lines.
  static constexpr int kViewLeastWidth = 100;
  QStringList arguments_;
  TThumbnailCache thumbnails_;
  // The archive entry the dictionary was taken from has been deleted: the
  // dictionary has no entry to go back into.
  bool imgentrygone_ = false;

  // The batch converter (a Twnd_convert), made on first use.
  std::unique_ptr<QWidget> wnd_convert;
  // --- Export and import state ---
  // The folder last chosen for an export of all textures.
  std::string exportfolder_;

  // --- Components ---
  Twnd_txdproperties* wnd_txdproperties;
  Twnd_newimage* wnd_newimage;
  Twnd_dffcheck* wnd_dffcheck;
  Twnd_templates* wnd_templates;
  QMenuBar* MainMenu1;
  QWidget* imgpanel;
  TPicturePanel* Panel5;
  controls::TAlignSpeedButton* btn_openimg;
  controls::TAlignSpeedButton* btn_imgactions;
  QListWidget* ListBox1;
  controls::TZyn_edit* inp_find;
  controls::TZyn_dragdrop* Zyn_dragdrop1;
  widgets::TSplitter* Splitter2;
  QWidget* editorarea;
  QWidget* imagearea;
  TPicturePanel* Panel3;
  QToolButton* btn_open;
  QToolButton* btn_save;
  QToolButton* btn_import1;
  QToolButton* btn_export1;
  QToolButton* btn_flip;
  QToolButton* btn_up;
  QToolButton* btn_down;
  QToolButton* btn_properties;
  QToolButton* btn_imgpanl;
  QToolButton* btn_zoomin;
  QToolButton* btn_zoomout;
  QToolButton* lt;
  QListWidget* TxdList;
  TxdListDelegate* TxdListDrawer;
  widgets::TSplitter* Splitter1;
  QScrollArea* ScrollBox1;
  QLabel* txdview;
  TPicturePanel* Panel_imageoptionpanel;
  QButtonGroup* viewbuttons;
  QToolButton* btn_view_image;
  QToolButton* btn_view_alpha;
  QToolButton* btn_view_alphamix;
  QComboBox* gameid;
  QToolButton* BitBtn1;
  TSizeGrip* Image5;

  QMenu* File1;
  QMenu* Image1;
  QMenu* Templates1;
  QMenu* Aboutmenu1;
  QMenu* exportmenu;
  QMenu* imgactionmenu;
  QAction* CreatenewTXD1;
  QAction* Open1;
  QAction* Savetxd1;
  QAction* SaveTXDas1;
  QAction* ToggleIMGEditor1;
  QAction* UVFlip1;
  QAction* Batchconvert1;
  QAction* Dffcheck1;
  QAction* Debuginfo1;
  QAction* Exit1;
  QAction* New1;
  QAction* Exportbmp1;
  QAction* Exporttobmps1;
  QAction* Exporttga1;
  QAction* exporttotgas1;
  QAction* Specialprocessing1;
  QAction* Decompressallimages1;
  QAction* Compressallimages1;
  QAction* renamealphastobeZmodelercompatible1;
  QAction* Properties1;
  QAction* btn_delete;
  QAction* btn_duplicate;
  QAction* Insertimagefromtemplate1;
  QAction* Addtotemplates1;
  QAction* Edittemplates1;
  QAction* About1;
  QAction* DXTdll1;
  QAction* PNG1;
  QAction* Exportalltexturestopngimages1;
  QAction* BMP1;
  QAction* Exportalltexturestobmps1;
  QAction* TGA1;
  QAction* Exportalltexturestotga1;
  QAction* Import1;
  QAction* Export1;
  QAction* Add1;
  QAction* Delete1;
  QAction* Rename1;

  widgets::TFileDialogComponent* OpenDialog1;
  widgets::TFileDialogComponent* SaveDialog2;
  widgets::TFileDialogComponent* OpenDialog2;
  widgets::TFileDialogComponent* SaveDialog1;
  widgets::TFileDialogComponent* OpenDialog3;
  widgets::TFileDialogComponent* Openimg;
  widgets::TFileDialogComponent* dlganyfile;
  widgets::TFileDialogComponent* dlggtafiles;
};

}  // namespace tessary
