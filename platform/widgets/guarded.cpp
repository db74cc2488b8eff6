#include "platform/widgets/guarded.h"

#include "platform/dialogs/dialogs.h"

namespace widgets {

void showException(const std::exception& e) noexcept {
  try {
    dialogs::current().error(e.what());
  } catch (...) {
    // The box could not be shown; the handler still ends here.
  }
}

}  // namespace widgets
