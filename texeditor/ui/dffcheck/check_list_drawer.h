#pragma once
// Draws the lines of the DFF check's four lists: the line's background in
// the list's colours, its mark (a check when found, a cross when missing,
// nothing before the first check) at the left and its name 18 pixels in, in
// lines 16 pixels high and as wide as the list; a name wider than its line
// ends in an ellipsis.

#include <QStyledItemDelegate>

namespace tessary {

// The role under which a line keeps its mark: true found, false missing;
// a line without it has not been checked.
inline constexpr int kFoundRole = Qt::UserRole + 1;

class TCheckListDrawer : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tessary
