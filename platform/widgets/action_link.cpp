#include "platform/widgets/action_link.h"

namespace widgets {

TActionLink::TActionLink(QAction* target, QObject* parent) : QAction(parent), target_(target) {
  connect(target, &QAction::changed, this, &TActionLink::sync);
  connect(this, &QAction::triggered, this, [this] {
    if (target_) target_->trigger();
    sync();
  });
  sync();
}

void TActionLink::SetCaption(const QString& caption) {
  caption_ = caption;
  sync();
}

void TActionLink::sync() {
  if (syncing_ || !target_) return;
  syncing_ = true;
  QString shortcut = target_->shortcut().toString(QKeySequence::NativeText);
  setText(shortcut.isEmpty() ? caption_ : caption_ + '\t' + shortcut);
  setEnabled(target_->isEnabled());
  setCheckable(target_->isCheckable());
  setChecked(target_->isChecked());
  setVisible(target_->isVisible());
  setIcon(target_->icon());
  setToolTip(target_->toolTip());
  setStatusTip(target_->statusTip());
  syncing_ = false;
}

}  // namespace widgets
