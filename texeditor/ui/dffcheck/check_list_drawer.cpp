#include "texeditor/ui/dffcheck/check_list_drawer.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

static void InitDffCheckResources() { Q_INIT_RESOURCE(dffcheck); }

namespace tessary {
namespace {

constexpr int kItemHeight = 16;
constexpr int kTextIndent = 18;

QPixmap Render(const char* name) {
  static const bool registered = (InitDffCheckResources(), true);
  (void)registered;
  QPixmap picture(kItemHeight, kItemHeight);
  picture.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/tessary/dffcheck/%1.svg").arg(QLatin1String(name)));
  QPainter p(&picture);
  svg.render(&p, QRectF(0, 0, kItemHeight, kItemHeight));
  return picture;
}

// The image list of the marks: 0 found, 1 missing.
const QPixmap& checks(int index) {
  static const QPixmap icons[2] = {Render("check"), Render("cross")};
  return icons[index == 0 ? 0 : 1];
}

}  // namespace

void TCheckListDrawer::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
  painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
  const QRect text = option.rect.adjusted(kTextIndent, 0, 0, 0);
  // A name wider than its line ends in an ellipsis, so a cut one shows.
  painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
  const QVariant mark = index.data(kFoundRole);
  if (mark.isValid()) painter->drawPixmap(option.rect.topLeft(), checks(mark.toBool() ? 0 : 1));
}

QSize TCheckListDrawer::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // Lines are as wide as the list, which shows no horizontal scroll bar:
  // a name wider than that is shortened where it is drawn.
  return {kTextIndent, kItemHeight};
}

}  // namespace tessary
