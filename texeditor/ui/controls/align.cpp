/*
 * Places aligned controls by hand: one AlignArranger per parent, a child object of it, lists the
 * aligned controls with their sides and filters the events of the parent and of each listed
 * control. setAlign and alignOf find that arranger among the parent's direct children, and create
 * it only for an alignment other than alNone. Size, position, visibility and parent changes rerun
 * arrange, which recomputes every aligned control's geometry from the parent's contents rectangle.
 */
#include "texeditor/ui/controls/align.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace controls {
namespace {

// Watches one parent and its aligned children, and places the children.
class AlignArranger : public QObject {
  Q_OBJECT

 public:
  // As a child of the parent the arranger is destroyed with it; the filter on the parent makes its
  // resizes and child removals rearrange the controls.
  explicit AlignArranger(QWidget* parent) : QObject(parent), parent_(parent) {
    parent->installEventFilter(this);
  }

  // A parent has at most one arranger, since one is created only when none is found; with `create`
  // false a parent without one yields null.
  static AlignArranger* of(QWidget* parent, bool create) {
    auto* found = parent->findChild<AlignArranger*>(QString(), Qt::FindDirectChildrenOnly);
    if (!found && create) found = new AlignArranger(parent);
    return found;
  }

  TAlign alignOf(const QWidget* control) const {
    for (const Entry& e : entries_) {
      if (e.control == control) return e.align;
    }
    return alNone;
  }

  void set(QWidget* control, TAlign align) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.control == control; });
    // Releasing a control stops watching it and rearranges the rest, leaving it where it last was;
    // releasing one that was never aligned does nothing.
    if (align == alNone) {
      if (it != entries_.end()) {
        control->removeEventFilter(this);
        entries_.erase(it);
        arrange(nullptr);
      }
      return;
    }
    if (it != entries_.end()) {
      it->align = align;
    } else {
      entries_.push_back({control, align});
      control->installEventFilter(this);
    }
    // The changed control is passed so that it wins ties with controls in the same place.
    arrange(control);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ParentChange:
      case QEvent::ChildRemoved:
        if (watched == parent_) {
          arrange(nullptr);
        } else if (isAligned(watched)) {
          arrange(static_cast<QWidget*>(watched));
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  struct Entry {
    QPointer<QWidget> control;
    TAlign align;
  };

  bool isAligned(QObject* o) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.control == o; });
  }

  // Takes each side's room out of the parent's contents, in the order top,
  // bottom, left, right, client. `changed` is the control whose alignment or
  // size just changed: of two controls in the same place, it goes first.
  void arrange(QWidget* changed) {
    // setGeometry inside arrange sends Resize and Move events back through the filter; this flag
    // keeps them from starting a nested arrangement.
    if (arranging_) return;
    arranging_ = true;
    // Controls that were destroyed or moved to another parent drop out.
    std::erase_if(entries_, [&](const Entry& e) { return !e.control || e.control->parentWidget() != parent_; });
    QRect contents = parent_->contentsRect();
    int left = contents.left(), top = contents.top();
    int right = contents.left() + contents.width(), bottom = contents.top() + contents.height();
    for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
      std::vector<QWidget*> group;
      for (const Entry& e : entries_) {
        // Hidden controls take no room.
        if (e.align == side && e.control->isVisibleTo(parent_)) group.push_back(e.control);
      }
      auto first = std::find(group.begin(), group.end(), changed);
      // Rotating the changed control to the front before the stable sort puts it first among equal
      // positions: of two top-aligned controls both at y 0, the changed one stacks above.
      if (first != group.end()) std::rotate(group.begin(), first, first + 1);
      std::stable_sort(group.begin(), group.end(), [side](QWidget* a, QWidget* b) {
        switch (side) {
          case alTop: return a->y() < b->y();
          case alBottom: return a->geometry().bottom() > b->geometry().bottom();
          case alLeft: return a->x() < b->x();
          case alRight: return a->geometry().right() > b->geometry().right();
          default: return false;
        }
      });
      for (QWidget* c : group) {
        // Once the sides have used up the room, later controls get a width or height of zero
        // rather than a negative one.
        int width = std::max(0, right - left), height = std::max(0, bottom - top);
        switch (side) {
          case alTop:
            c->setGeometry(left, top, width, c->height());
            top += c->height();
            break;
          case alBottom:
            c->setGeometry(left, bottom - c->height(), width, c->height());
            bottom -= c->height();
            break;
          case alLeft:
            c->setGeometry(left, top, c->width(), height);
            left += c->width();
            break;
          case alRight:
            c->setGeometry(right - c->width(), top, c->width(), height);
            right -= c->width();
            break;
          default:
            // Every client-aligned control gets the same remaining rectangle; the bounds are not
            // reduced for it.
            c->setGeometry(left, top, width, height);
            break;
        }
      }
    }
    arranging_ = false;
  }

  QWidget* parent_;
  std::vector<Entry> entries_;
  bool arranging_ = false;
};

}  // namespace

void setAlign(QWidget* control, TAlign align) {
  QWidget* parent = control->parentWidget();
  if (!parent) return;
  if (AlignArranger* arranger = AlignArranger::of(parent, align != alNone)) arranger->set(control, align);
}

TAlign alignOf(const QWidget* control) {
  QWidget* parent = control->parentWidget();
  if (!parent) return alNone;
  AlignArranger* arranger = AlignArranger::of(parent, false);
  return arranger ? arranger->alignOf(control) : alNone;
}

}  // namespace controls

#include "align.moc"
