#include "texeditor/ui/controls/zyn_dragdrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace controls {
namespace {

bool holdsLocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  const QList<QUrl> urls = data->urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

// Takes the drag as a copy (or a link where the source offers no copy): a
// move would let the file manager delete the user's file after the drop.
bool acceptAsCopy(QDropEvent* drop) {
  Qt::DropActions offered = drop->possibleActions();
  if (offered & Qt::CopyAction) {
    drop->setDropAction(Qt::CopyAction);
  } else if (offered & Qt::LinkAction) {
    drop->setDropAction(Qt::LinkAction);
  } else {
    drop->ignore();
    return false;
  }
  drop->accept();
  return true;
}

}  // namespace

TZyn_dragdrop::TZyn_dragdrop(QObject* owner) : QObject(owner), FOwner(qobject_cast<QWidget*>(owner)) {
  HookOwner();
  setActive(Factive);
}

TZyn_dragdrop::~TZyn_dragdrop() { UnhookOwner(); }

void TZyn_dragdrop::setActive(bool value) {
  Factive = value;
  if (FOwner) FOwner->setAcceptDrops(value);
}

// Drops on any widget of the owner's window belong to the owner, so the
// component watches the drag events of the whole application and takes those
// aimed at the owner or its children.
void TZyn_dragdrop::HookOwner() {
  if (!FOwner || !qApp) return;
  qApp->installEventFilter(this);
  FHooked = true;
}

void TZyn_dragdrop::UnhookOwner() {
  if (FHooked && qApp) qApp->removeEventFilter(this);
  FHooked = false;
}

bool TZyn_dragdrop::isOnOwner(QObject* watched) const {
  auto* w = qobject_cast<QWidget*>(watched);
  return w && FOwner && (w == FOwner || FOwner->isAncestorOf(w));
}

bool TZyn_dragdrop::eventFilter(QObject* watched, QEvent* event) {
  QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (!Factive || !isOnOwner(watched)) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  if (!holdsLocalFiles(drop->mimeData())) return false;
  if (acceptAsCopy(drop) && type == QEvent::Drop) filesDropped(static_cast<QWidget*>(watched), drop);
  return true;
}

void TZyn_dragdrop::filesDropped(QWidget* target, QDropEvent* drop) {
  FFiles.clear();
  const QList<QUrl> urls = drop->mimeData()->urls();
  int numitems = int(urls.size());
  FDropPoint = target->mapTo(FOwner, drop->position().toPoint());
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    QString name = url.toLocalFile();
    if (QFileInfo(name).isFile()) FFiles.append(name);
  }
  if (FFiles.isEmpty() || !onfilesdropped) return;
  // The event is raised once the drop is over, as the file manager waits for
  // the drop to end and the receiver may open windows that ask questions.
  QMetaObject::invokeMethod(
      this,
      [this, numitems, files = FFiles] {
        if (onfilesdropped) onfilesdropped(numitems, files);
      },
      Qt::QueuedConnection);
}

}  // namespace controls
