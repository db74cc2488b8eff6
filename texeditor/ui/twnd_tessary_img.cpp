// The IMG archive panel of the main window: showing and hiding it, opening
// an archive, its entry list and search, opening a dictionary entry in the
// editor, and the entry actions (replace, export, add, delete, rename).

#include <QAction>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/codepage/codepage_qt.h"
#include "platform/dialogs/dialogs.h"
#include "platform/texts/texts.h"
#include "platform/widgets/file_dialog_component.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/splitter.h"
#include "texeditor/archive/img_library.h"
#include "texeditor/txd/paths.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/controls/zyn_edit.h"
#include "texeditor/ui/imgpanel/img_calls.h"
#include "texeditor/ui/imgpanel/img_entry_list.h"
#include "texeditor/ui/imgpanel/img_temp.h"
#include "texeditor/ui/module/program_module.h"
#include "texeditor/ui/module/text_ids.h"
#include "texeditor/ui/replaced_names.h"
#include "texeditor/ui/twnd_tessary.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// The archive is changed in place, so both of its files are made writable
// for their owner; a file that is missing or cannot be changed stays as it is.
void makewritable(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

std::string currentfolder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool fileexists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The letters A to Z lower-cased, every other character as it is.
QString asciilower(QString s) {
  for (QChar& c : s)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return s;
}

QString entrytext(const TImgEntry& e) { return codepage::toQString(archive::entryName(e)); }

void setfocusedrow(QListWidget& list, int row) {
  list.selectionModel()->setCurrentIndex(list.model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

bool focusedorselected(QListWidget& list, int row) {
  return row == list.currentRow() || list.item(row)->isSelected();
}

}  // namespace

void Twnd_tessary::ConnectImgPanel() {
  using W = Twnd_tessary;
  auto* entries = static_cast<TImgEntryList*>(ListBox1);
  entries->setSizeSource([](int index) { return TImgCalls().sectorsOf(index); });
  widgets::connectGuarded(entries, &TImgEntryList::chosen, this, &W::ListBox1Click);
  widgets::connectGuarded(inp_find, &QLineEdit::textChanged, this, &W::inp_findChange);
  widgets::connectGuarded(Import1, &QAction::triggered, this, &W::Import1Click);
  widgets::connectGuarded(Export1, &QAction::triggered, this, &W::Export1Click);
  widgets::connectGuarded(Add1, &QAction::triggered, this, &W::Add1Click);
  widgets::connectGuarded(Delete1, &QAction::triggered, this, &W::Delete1Click);
  widgets::connectGuarded(Rename1, &QAction::triggered, this, &W::Rename1Click);
  connect(ListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { imgactionmenu->popup(ListBox1->viewport()->mapToGlobal(at)); });
  dlganyfile->Request.hideReadOnly = true;
  dlggtafiles->Request.hideReadOnly = true;
}

bool Twnd_tessary::imgopen() const { return !imgdirpath_.empty(); }

void Twnd_tessary::btn_imgpanlClick() {
  const bool shown = btn_imgpanl->isChecked();
  imgpanel->setVisible(shown);
  Splitter2->setVisible(shown);
  // The menu's item shows the panel's state as the button does, whichever
  // of them, or an archive's open, showed or hid it.
  ToggleIMGEditor1->setChecked(shown);
}

void Twnd_tessary::ToggleIMGEditor1Click() {
  btn_imgpanl->setChecked(!btn_imgpanl->isChecked());
  btn_imgpanlClick();
}

void Twnd_tessary::btn_openimgClick() {
  if (!SaveChangesFirst()) return;
  auto files = dialogs::current().openFiles(Openimg->Request);
  if (!files || files->empty()) return;
  Openimg->Request.fileName = files->front();
  OpenImgFile(files->front());
}

void Twnd_tessary::OpenImgFile(const std::string& path) {
  const std::string dirpath = txd::changefileext(path, ".dir");
  makewritable(dirpath);
  makewritable(txd::changefileext(path, ".img"));
  // Loading closes the archive that was open, whatever comes of it: a
  // dictionary taken from that one can no longer go back into it.
  txdopenedsinceimg_ = false;
  imgdirpath_ = dirpath;
  std::string notice;
  try {
    notice = TImgCalls().loadImg(imgdirpath_);
  } catch (...) {
    // No archive is open: the list shows none and offers no actions.
    imgdirpath_.clear();
    ListBox1->clear();
    btn_imgactions->setEnabled(false);
    throw;
  }
  ListNames();
  btn_imgactions->setEnabled(true);
  inp_findChange();
  btn_imgpanl->setChecked(true);
  btn_imgpanlClick();
  if (!notice.empty()) dialogs::current().info(notice);
}

void Twnd_tessary::ListNames() {
  TImgCalls img;
  const int count = img.fileCount();
  QStringList names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names.append(entrytext(img.getThisFile(i)));
  ListBox1->setUpdatesEnabled(false);
  ListBox1->clear();
  ListBox1->addItems(names);
  ListBox1->setUpdatesEnabled(true);
}

void Twnd_tessary::inp_findChange() {
  const int count = ListBox1->count();
  if (count == 0) return;
  const QString needle = asciilower(inp_find->text());
  if (!needle.isEmpty()) {
    for (int i = 0; i < count; ++i) {
      if (asciilower(ListBox1->item(i)->text()).contains(needle)) {
        setfocusedrow(*ListBox1, i);
        ListBox1->scrollToItem(ListBox1->item(i));
        break;
      }
    }
  }
  const int focused = ListBox1->currentRow();
  if (focused >= 0)
    ListBox1->selectionModel()->select(ListBox1->model()->index(focused, 0), QItemSelectionModel::Select);
}

void Twnd_tessary::ListBox1Click() {
  bool dropchanges = false;
  if (filechanged_) {
    const dialogs::Button answer = dialogs::current().message(
        {{}, ResString(TextFileChanged), dialogs::Kind::Confirmation,
         {dialogs::Button::Yes, dialogs::Button::No, dialogs::Button::Cancel}});
    if (answer == dialogs::Button::Cancel) return;
    if (answer == dialogs::Button::Yes) {
      if (!btn_saveClick()) return;
    } else {
      dropchanges = true;
    }
  }
  const int focused = ListBox1->currentRow();
  if (focused < 0) return;
  if (txd::lowerextension(ListBox1->item(focused)->text().toStdString()) != ".txd") return;
  if (dropchanges) filechanged_ = false;
  const std::string temp = imgtemptxd();
  TImgCalls().exportFile(focused, temp);
  OpenTxdFile(temp, true);
  ListBox1->setFocus();
}

void Twnd_tessary::btn_imgactionsClick() {
  imgactionmenu->popup(btn_imgactions->mapToGlobal(QPoint(0, btn_imgactions->height())));
}

void Twnd_tessary::Import1Click() {
  if (!imgopen()) return;
  if (ListBox1->selectionModel()->selectedRows().size() != 1) dialogs::current().info(ResString(TextReplaceFocused));
  const int focused = ListBox1->currentRow();
  if (focused < 0) return;
  dlggtafiles->Request.allowMultiple = false;
  dlggtafiles->Request.fileName = ListBox1->item(focused)->text().toStdString();
  dlggtafiles->Request.initialDir = currentfolder();
  auto files = dialogs::current().openFiles(dlggtafiles->Request);
  if (!files || files->empty()) return;
  if (!fileexists(files->front())) {
    dialogs::current().info(ResString(TextNoSuchFile));
    return;
  }
  TImgCalls().replaceFile(focused, files->front());
  ListBox1->viewport()->update();
}

void Twnd_tessary::Export1Click() {
  if (!imgopen()) return;
  dlganyfile->Request.initialDir = currentfolder();
  dlganyfile->Request.fileName = ResString(TextExportFolderHint);
  auto file = dialogs::current().saveFile(dlganyfile->Request);
  if (!file) return;
  // A name without a folder part means the current folder.
  const std::string parent = fs::path(*file).parent_path().string();
  const std::string folder = parent.empty() ? std::string() : txd::addbackslash(parent);
  TImgCalls img;
  std::string skipped;
  TReplacedNames replaced;
  for (int i = ListBox1->count() - 1; i >= 0; --i) {
    if (!focusedorselected(*ListBox1, i)) continue;
    // An entry name is in the games' code page; its file its UTF-8 name.
    const std::string name = archive::entryName(img.getThisFile(i));
    bool changed = false;
    const std::string file = txd::filenamefromname(name, &changed);
    // Only a bare name becomes a file, so that no entry writes outside the folder.
    if (!txd::isbarename(file)) {
      skipped += (skipped.empty() ? "" : ", ") + file;
      continue;
    }
    if (changed) replaced.add(codepage::toUtf8(name), file);
    img.exportFile(i, folder + file);
  }
  replaced.report();
  if (!skipped.empty()) dialogs::current().info(texts::format(ResString(TextNotExported), {skipped}));
}

void Twnd_tessary::addimgfile(const std::string& path) {
  TImgCalls img;
  img.addFile(path);
  // The line shows the name the library gave the entry, as a refill would.
  ListBox1->addItem(entrytext(img.getThisFile(img.fileCount() - 1)));
  setfocusedrow(*ListBox1, ListBox1->count() - 1);
}

void Twnd_tessary::Add1Click() {
  if (!imgopen()) return;
  dlggtafiles->Request.allowMultiple = true;
  auto files = dialogs::current().openFiles(dlggtafiles->Request);
  if (!files || files->empty()) return;
  // Entries added before a failure are kept and written.
  std::exception_ptr failure;
  TReplacedNames replaced;
  ListBox1->setUpdatesEnabled(false);
  try {
    for (const std::string& f : *files) {
      addimgfile(f);
      // The library names the entry in the games' code page, as a rename does.
      const std::string file = fs::path(f).filename().string();
      bool changed = false;
      txd::namefromfilename(file, &changed);
      if (changed) replaced.add(file, ListBox1->item(ListBox1->count() - 1)->text().toStdString());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  ListBox1->setUpdatesEnabled(true);
  TImgCalls().reDoDir();
  replaced.report();
  if (failure) std::rethrow_exception(failure);
}

void Twnd_tessary::Delete1Click() {
  if (!imgopen()) return;
  TImgCalls img;
  std::exception_ptr failure;
  ListBox1->setUpdatesEnabled(false);
  try {
    for (int i = ListBox1->count() - 1; i >= 0; --i) {
      if (!ListBox1->item(i)->isSelected()) continue;
      img.removeFile(i);
      delete ListBox1->takeItem(i);
      // The dictionary taken from this archive keeps pointing at its own
      // entry: it moves down with every removal before it, and once its
      // entry is gone, nothing is written back.
      if (openedfromimg_ && txdopenedsinceimg_ && !imgentrygone_) {
        if (i == imgindex_) imgentrygone_ = true;
        else if (i < imgindex_) --imgindex_;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  ListBox1->setUpdatesEnabled(true);
  img.reDoDir();
  if (failure) std::rethrow_exception(failure);
}

void Twnd_tessary::Rename1Click() {
  if (!imgopen()) return;
  const int focused = ListBox1->currentRow();
  if (focused < 0) return;
  auto answer = dialogs::current().input(
      {ResString(TextRenameCaption), ResString(TextRenamePrompt), ListBox1->item(focused)->text().toStdString()});
  if (!answer) return;
  TImgCalls img;
  TImgEntry entry = img.getThisFile(focused);
  bool changed = false;
  const std::string name = txd::namefromfilename(*answer, &changed);
  if (changed) {
    TReplacedNames replaced;
    replaced.add(*answer, codepage::toUtf8(name));
    replaced.report();
  }
  archive::setEntryName(entry, name);
  img.setThisFile(focused, entry);
  ListBox1->item(focused)->setText(entrytext(entry));
}

}  // namespace tessary
