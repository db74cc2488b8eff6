#pragma once
// Makes its owner window accept files dragged onto it from a file manager,
// wherever they are dropped on it, and reports the dropped names that are
// existing files (folders and vanished files are left out). A drop is always
// taken as a copy, so the file manager never removes what was dropped.
// Drags of anything but local files are left to the owner's widgets.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>

class QDropEvent;
class QWidget;

namespace controls {

// `numitems` is the number of items dropped, the ones left out of `list`
// included.
using tfilesdropped = std::function<void(int numitems, const QStringList& list)>;

class TZyn_dragdrop : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool active READ active WRITE setActive)

 public:
  // `owner` is the window that takes the drops; the component belongs to it.
  explicit TZyn_dragdrop(QObject* owner);
  ~TZyn_dragdrop() override;

  // Whether the owner accepts dropped files.
  bool active() const { return Factive; }
  void setActive(bool value);

  // Raised for a drop that holds at least one existing file, from the event
  // loop right after the drop has ended.
  tfilesdropped onfilesdropped;

  // The existing files of the last drop, in the order they were dropped.
  const QStringList& Files() const { return FFiles; }
  // Where the last drop landed, in the owner's coordinates.
  QPoint DropPoint() const { return FDropPoint; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HookOwner();
  void UnhookOwner();
  bool isOnOwner(QObject* watched) const;
  void filesDropped(QWidget* target, QDropEvent* drop);

  QPointer<QWidget> FOwner;
  bool FHooked = false;
  bool Factive = false;
  QPoint FDropPoint;
  QStringList FFiles;
};

}  // namespace controls
