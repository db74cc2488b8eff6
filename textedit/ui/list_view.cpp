#include "textedit/ui/list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <algorithm>

namespace quillet {

class CustomDrawDelegate : public QStyledItemDelegate {
 public:
  explicit CustomDrawDelegate(TListView* view) : QStyledItemDelegate(view), view_(view) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (view_->OnCustomDrawItem) {
      if (auto* item = static_cast<TListItem*>(view_->itemFromIndex(index))) view_->OnCustomDrawItem(item, *option);
    }
  }

  // Only the caption is edited in place.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() != 0) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // The window's edit commands follow the box as they follow the value box.
      connect(line, &QLineEdit::textChanged, view_, &TListView::editorChanged);
      connect(line, &QLineEdit::selectionChanged, view_, &TListView::editorChanged);
    }
    view_->editor_ = editor;
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* item = static_cast<TListItem*>(view_->itemFromIndex(index));
    if (!line || !item || !view_->OnEdited) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    QString text = line->text();
    // A caption left as it was is no rename.
    if (text == item->text(0)) return;
    view_->OnEdited(item, text);
    item->setText(0, text);
  }

 private:
  TListView* view_;
};

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  setTextElideMode(Qt::ElideRight);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(true);
  setItemDelegate(new CustomDrawDelegate(this));
  // A click on a selected row's caption or F2 starts an in-place edit.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // The selection stays visible when the list has no focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

QList<TListItem*> TListView::selectedRows() const {
  QList<TListItem*> out;
  for (QTreeWidgetItem* i : selectedItems()) out.push_back(static_cast<TListItem*>(i));
  return out;
}

int TListView::selectedCount() const {
  return static_cast<int>(selectionModel()->selectedRows().size());
}

TListItem* TListView::singleSelected() const {
  QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.size() != 1) return nullptr;
  return static_cast<TListItem*>(itemFromIndex(rows.front()));
}

void TListView::setRows(const QList<QTreeWidgetItem*>& rows) {
  setUpdatesEnabled(false);
  bool blocked = blockSignals(true);
  clear();
  addTopLevelItems(rows);
  blockSignals(blocked);
  setUpdatesEnabled(true);
}

void TListView::sortRows(const std::function<bool(TListItem*, TListItem*)>& less) {
  QList<QTreeWidgetItem*> selected = selectedItems();
  QTreeWidgetItem* current = currentItem();
  setUpdatesEnabled(false);
  bool blocked = blockSignals(true);
  QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
  std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return less(static_cast<TListItem*>(a), static_cast<TListItem*>(b));
  });
  addTopLevelItems(rows);
  if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  for (QTreeWidgetItem* i : selected) i->setSelected(true);
  blockSignals(blocked);
  setUpdatesEnabled(true);
}

void TListView::keyReleaseEvent(QKeyEvent* e) {
  QTreeWidget::keyReleaseEvent(e);
  if (OnKeyUp && !e->isAutoRepeat()) OnKeyUp(e->key(), e->modifiers());
}

void TListView::FinishEditing() {
  if (!IsEditing() || !editor_) return;
  QWidget* editor = editor_;
  editor_ = nullptr;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TListView::mousePressEvent(QMouseEvent* e) {
  severalSelectedAtPress_ = selectedCount() > 1;
  QTreeWidget::mousePressEvent(e);
}

bool TListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger == SelectedClicked) {
    if (severalSelectedAtPress_) return false;
    clickEditPending_ = QTreeWidget::edit(index, trigger, event);
    return clickEditPending_;
  }
  // Qt opens the box of a click later, with no event. By then the user may
  // have clicked into the value box and be typing there: those keys must not
  // go into a rename box that opens over the list and rename the row.
  if (clickEditPending_ && trigger == AllEditTriggers && !event) {
    clickEditPending_ = false;
    // Answered as handled: no box opens, and Qt's delayed call, which warns
    // of an edit that failed, has nothing to say.
    if (!hasFocus()) return true;
  }
  return QTreeWidget::edit(index, trigger, event);
}

}  // namespace quillet
