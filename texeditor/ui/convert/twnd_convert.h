#pragma once
// The batch converter: a source and a target folder, the dictionaries of the
// source folder, and four runs over them (every texture extracted as TGA or
// as BMP files into the target folder, or every dictionary compressed or
// decompressed and saved there), with Abort. Each pass loads one dictionary
// into the main window and drives the main window's own operations on it.

#include <QDialog>
#include <functional>
#include <array>
#include <string>
#include <vector>

#include "texeditor/ui/replaced_names.h"

class QFileSystemModel;
class QListWidget;
class QTreeView;

namespace controls {
class TAlignSpeedButton;
}

namespace tessary {

class TConvertHost;

class Twnd_convert : public QDialog {
  Q_OBJECT
 public:
  explicit Twnd_convert(TConvertHost& host, QWidget* parent = nullptr);
  ~Twnd_convert() override;

  void ShowModal();

  // The full path of item n of files_in: the source folder and the name.
  std::string getfilename(int n) const;

  // Closing the window during a run aborts the run instead, so the run
  // never goes on behind a closed window.
  void reject() override;

 signals:
  // A pass begins on item `item` of files_in.
  void passstarted(int item);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void btn_tgaClick();
  void btn_bmpClick();
  void btn_compressClick();
  void AlignSpeedButton5Click();
  void AlignSpeedButton3Click();
  void dir_inChange();

  // Appends the bare names of the entries of `folder` (which ends in '/')
  // matching `mask` to `list`.
  void scanfolder(const std::string& folder, const std::string& mask, std::vector<std::string>& list);
  std::string sourcefolder() const;
  std::string targetfolder() const;

  // One run: the main window hidden, `pass` for each input from the first
  // to the last, and the main window shown again however the run ends. A
  // pass returns false to end the run.
  void runbatch(const std::function<bool(int item)>& pass);
  bool extractpass(int item, bool bmp);
  bool convertpass(int item, bool compress);
  // Loads input `item` into the editor; false, said on standard error,
  // when it was not loaded, so the pass must leave the editor's dictionary
  // alone.
  bool loadinput(int item);
  std::array<controls::TAlignSpeedButton*, 5> buttons() const;
  // Run buttons and folder choosers are off during a run; Abort stays on.
  void setrunning(bool on);

  TConvertHost& host_;
  bool abortbatch_ = false;
  bool running_ = false;
  // Distance of the buttons' left edge to the window's right edge.
  int rightmargin_ = 102;
  // The names of files_in as the file system spells them.
  std::vector<std::string> names_;
  // One line for each input of the current run that was skipped or not
  // saved, shown when the run is over.
  std::vector<std::string> notconverted_;
  // The texture names whose file names needed characters replaced.
  TReplacedNames replaced_;

  QFileSystemModel* folders_;
  QTreeView* dir_in;
  QListWidget* files_in;
  QTreeView* dir_out;
  controls::TAlignSpeedButton* btn_tga;
  controls::TAlignSpeedButton* btn_bmp;
  controls::TAlignSpeedButton* btn_compress;
  controls::TAlignSpeedButton* AlignSpeedButton5;
  controls::TAlignSpeedButton* AlignSpeedButton3;
};

}  // namespace tessary
