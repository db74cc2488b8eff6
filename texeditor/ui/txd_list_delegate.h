#pragma once
// Hands the drawing of each line of the texture list to the main window, and
// gives every line the list's fixed item height.

#include <QStyledItemDelegate>

namespace tessary {

class Twnd_tessary;

class TxdListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TxdListDelegate(Twnd_tessary* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  Twnd_tessary* owner_;
};

}  // namespace tessary
