#pragma once
// The report-view list of the main window: rows that point at a table or an
// entry of the model without owning it, a sort tag (sorted column + 100 x direction, where
// direction 1 is descending) and a hook that adjusts how each row is drawn.

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <functional>
#include <variant>

namespace gxt {
class TGXTTable;
class TGXTEntry;
}  // namespace gxt

namespace quillet {

// A row of the table list or of the entry list: the table or entry it shows.
class TListItem : public QTreeWidgetItem {
 public:
  // The caption (column 0) can be edited in place.
  TListItem(const QStringList& texts, gxt::TGXTTable* table) : QTreeWidgetItem(texts, UserType), shows_(table) {
    setFlags(flags() | Qt::ItemIsEditable);
  }
  TListItem(const QStringList& texts, gxt::TGXTEntry* entry) : QTreeWidgetItem(texts, UserType), shows_(entry) {
    setFlags(flags() | Qt::ItemIsEditable);
  }
  // The table shown, or null on an entry row.
  gxt::TGXTTable* table() const {
    auto* t = std::get_if<gxt::TGXTTable*>(&shows_);
    return t ? *t : nullptr;
  }
  // The entry shown, or null on a table row.
  gxt::TGXTEntry* entry() const {
    auto* e = std::get_if<gxt::TGXTEntry*>(&shows_);
    return e ? *e : nullptr;
  }

 private:
  std::variant<gxt::TGXTTable*, gxt::TGXTEntry*> shows_;
};

class CustomDrawDelegate;

class TListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TListView(QWidget* parent = nullptr);

  int Tag = 100;
  // Called for every row as it is drawn.
  std::function<void(TListItem* item, QStyleOptionViewItem& option)> OnCustomDrawItem;
  // Called when a key is released in the list, with the modifier keys held.
  std::function<void(int key, Qt::KeyboardModifiers shift)> OnKeyUp;
  // Called when an in-place edit of a caption is done (not when it is
  // cancelled) with the new text; the caption becomes what it leaves there.
  std::function<void(TListItem* item, QString& text)> OnEdited;

  TListItem* row(int index) const { return static_cast<TListItem*>(topLevelItem(index)); }
  int rowCount() const { return topLevelItemCount(); }
  QList<TListItem*> selectedRows() const;
  // The lone selected row, or null when none or several are selected.
  TListItem* singleSelected() const;
  // True while a caption is being edited in place.
  bool IsEditing() const { return state() == EditingState; }
  // The number of selected rows, without building a list.
  int selectedCount() const;
  // Replaces all rows with `rows` in one step, with drawing suspended.
  void setRows(const QList<QTreeWidgetItem*>& rows);
  // Reorders the rows by `less`, keeping the selection and the current row.
  void sortRows(const std::function<bool(TListItem*, TListItem*)>& less);
  // Ends an open in-place edit as leaving its box would: the new caption is
  // handed to OnEdited now, not after the rows it belongs to have changed.
  void FinishEditing();

 signals:
  // The text or the selection of the in-place edit box changed.
  void editorChanged();

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  // A click on a row of a multi-selection selects that row alone; only a
  // click on the lone selected row starts an in-place edit, and its box
  // opens only while the list still has the focus.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  friend class CustomDrawDelegate;
  QPointer<QWidget> editor_;
  bool severalSelectedAtPress_ = false;
  // A click on the lone selected row asked for a rename box, which Qt opens
  // after the double-click interval.
  bool clickEditPending_ = false;
};

}  // namespace quillet
