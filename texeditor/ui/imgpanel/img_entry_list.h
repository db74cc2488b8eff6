#pragma once
// The archive panel's entry list: one line per entry, drawn by the window's
// rules (type icon, name, size in Kb at the right edge, 18 pixels high), with
// several lines selectable besides the focused one. `chosen` is emitted on a
// click on a line and whenever the keyboard moves the focus to another line,
// as the user's choice of an entry; moves the program makes do not emit it.

#include <QListWidget>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>

namespace tessary {

class TImgEntryDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // `sectors` gives an entry's size by its index.
  TImgEntryDelegate(std::function<std::uint32_t(int)> sectors, QObject* parent)
      : QStyledItemDelegate(parent), sectors_(std::move(sectors)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<std::uint32_t(int)> sectors_;
};

class TImgEntryList : public QListWidget {
  Q_OBJECT
 public:
  explicit TImgEntryList(QWidget* parent = nullptr);

  // Where the size of each line comes from.
  void setSizeSource(std::function<std::uint32_t(int)> sectors);

  // The focused line, moved without touching the selection.
  void setFocusedRow(int row);
  // Adds the line to the selection; the others keep theirs.
  void addToSelection(int row);

 signals:
  void chosen();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace tessary
