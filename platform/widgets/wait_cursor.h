#pragma once
// The hourglass cursor for the lifetime of the object, restored also when the
// operation fails.

#include <QApplication>
#include <QCursor>

namespace widgets {

class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace widgets
