#pragma once
// A tool button that never takes the focus, flat unless switched otherwise
// (its edge shows only under the mouse), with its picture left of its text,
// and that can be aligned inside its parent.

#include <QToolButton>

#include "texeditor/ui/controls/control_types.h"

namespace controls {

class TAlignSpeedButton : public QToolButton {
  Q_OBJECT
  Q_PROPERTY(controls::TAlign Align READ Align WRITE setAlign)
  Q_PROPERTY(bool Flat READ Flat WRITE setFlat)

 public:
  explicit TAlignSpeedButton(QWidget* parent = nullptr);

  TAlign Align() const;
  void setAlign(TAlign value);

  bool Flat() const { return autoRaise(); }
  void setFlat(bool value) { setAutoRaise(value); }
};

}  // namespace controls
