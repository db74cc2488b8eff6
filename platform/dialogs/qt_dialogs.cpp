#include "platform/dialogs/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "platform/dialogs/file_filters.h"

namespace dialogs {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

QWidget* owner() { return QApplication::activeWindow(); }

QString captionOr(const std::string& caption) {
  return caption.empty() ? QApplication::applicationDisplayName() : q(caption);
}

QMessageBox::StandardButton standard(Button b) {
  switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon icon(Kind k) {
  switch (k) {
    case Kind::Plain: return QMessageBox::NoIcon;
    case Kind::Information: return QMessageBox::Information;
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Qt's file dialog that, when asked to, refuses a name whose folder does not
// exist the way Qt refuses a missing file, and stays open. The name itself
// need not exist: the caller decides what a missing file means.
class PathCheckingFileDialog final : public QFileDialog {
 public:
  PathCheckingFileDialog(QWidget* parent, const QString& caption, bool pathMustExist)
      : QFileDialog(parent, caption), pathMustExist_(pathMustExist) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (pathMustExist_ && !files.isEmpty()) {
      const QFileInfo info(files.front());
      if (!info.exists() && !info.dir().exists()) {
        // Qt's own wording, so that its translations apply.
        QMessageBox::warning(this, windowTitle(),
                             tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                                 .arg(QDir::toNativeSeparators(info.path())));
        return;
      }
    }
    QFileDialog::accept();
  }

 private:
  bool pathMustExist_;
};

// The file list of a file dialog with its sizes and dates in the program's
// locale (the default QLocale, which follows the program's language) instead
// of the system's, which Qt's own file model uses.
class ProgramLocaleFileModel : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole) {
      const QModelIndex source = mapToSource(index);
      switch (index.column()) {
        case 1:
          if (!files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
          break;
        case 3:
          return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
          break;
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Filters, the start folder and the preset name shared by open and save.
void prepare(QFileDialog& d, const FileRequest& r) {
  d.setProxyModel(new ProgramLocaleFileModel(&d));
  d.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters;
  for (const std::string& f : qtNameFilters(r.filter)) filters << q(f);
  if (!filters.isEmpty()) {
    d.setNameFilters(filters);
    int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
    d.selectNameFilter(filters[index]);
  }
  QString dir = q(r.initialDir);
  QString name = q(r.fileName);
  if (!name.isEmpty()) {
    QFileInfo info(name);
    if (dir.isEmpty() && !info.path().isEmpty() && info.path() != ".") dir = info.path();
    name = info.fileName();
  }
  if (!dir.isEmpty()) d.setDirectory(dir);
  if (!name.isEmpty()) d.selectFile(name);
  if (!r.defaultExt.empty()) d.setDefaultSuffix(q(r.defaultExt));
}

}  // namespace

Button QtDialogs::message(const Message& m) {
  QMessageBox box(icon(m.kind), captionOr(m.caption), q(m.text), QMessageBox::NoButton, owner());
  for (Button b : m.buttons) box.addButton(standard(b));
  if (m.buttons.empty()) box.addButton(QMessageBox::Ok);
  box.setDefaultButton(standard(m.buttons.empty() ? Button::Ok : m.buttons.front()));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // Closing the box with Escape or its close box gives its escape button.
  if (!clicked) return m.buttons.empty() ? Button::Ok : m.buttons.back();
  QMessageBox::StandardButton sb = box.standardButton(clicked);
  for (Button b : m.buttons) {
    if (standard(b) == sb) return b;
  }
  return m.buttons.empty() ? Button::Ok : m.buttons.back();
}

std::optional<std::string> QtDialogs::input(const InputRequest& r) {
  bool ok = false;
  QString text = QInputDialog::getText(owner(), captionOr(r.caption), q(r.prompt), QLineEdit::Normal, q(r.value), &ok);
  if (!ok) return std::nullopt;
  return s(text);
}

std::optional<std::vector<std::string>> QtDialogs::openFiles(const FileRequest& r) {
  // Without a caption the dialog keeps Qt's own title ("Open", "Save As").
  PathCheckingFileDialog d(owner(), q(r.caption), r.pathMustExist);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's open dialog accepts only existing files in the Existing modes. When
  // only the path must exist, any name in an existing folder is returned.
  if (r.allowMultiple) {
    d.setFileMode(QFileDialog::ExistingFiles);
  } else {
    d.setFileMode(r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  prepare(d, r);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> files;
  for (const QString& f : d.selectedFiles()) files.push_back(s(f));
  if (files.empty()) return std::nullopt;
  return files;
}

std::optional<std::string> QtDialogs::saveFile(const FileRequest& r) {
  QFileDialog d(owner(), q(r.caption));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  if (!r.overwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
  prepare(d, r);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  QStringList files = d.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return s(files.front());
}

std::optional<std::string> QtDialogs::chooseFolder(const std::string& caption, const std::string& initialDir) {
  QString dir = QFileDialog::getExistingDirectory(owner(), captionOr(caption), q(initialDir));
  if (dir.isEmpty()) return std::nullopt;
  return s(dir);
}

}  // namespace dialogs
