#include "platform/widgets/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace widgets {

void processPendingEvents() {
  constexpr qint64 kFrameMs = 16;
  static QElapsedTimer last;
  if (last.isValid() && last.elapsed() < kFrameMs) return;
  QCoreApplication::processEvents();
  last.start();
}

}  // namespace widgets
