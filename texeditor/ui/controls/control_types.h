#pragma once
// The enumerations that the controls publish as properties. They are known to
// Qt's meta-object system, so window descriptions set them by name
// ("inp_find.Align = alBottom").

#include <QObject>
#include <cstdint>

namespace controls {
Q_NAMESPACE

// Where a control places itself inside its parent: along one side, taking
// that side's full length, or over what the other aligned controls leave.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

// Horizontal alignment of an edit's text, stored in one byte.
enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
Q_ENUM_NS(TAlignment)

}  // namespace controls
