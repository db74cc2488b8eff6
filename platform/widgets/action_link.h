#pragma once
// A menu item or tool button that shows an action under a caption of its own.
// It follows the action's state (enabled, checked, visible, icon, hint) and
// triggers it; the action's shortcut is shown beside the caption but belongs to
// the action alone, so each key has one owner.

#include <QAction>
#include <QPointer>

namespace widgets {

class TActionLink : public QAction {
  Q_OBJECT
 public:
  TActionLink(QAction* target, QObject* parent);

  QAction* Target() const { return target_; }
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 private:
  void sync();

  QPointer<QAction> target_;
  QString caption_;
  bool syncing_ = false;
};

}  // namespace widgets
