// The texture view: the selected texture in the chosen view mode, its zoom,
// and the list's item height.

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>

#include "texeditor/imaging/render_view.h"
#include "texeditor/ui/twnd_tessary.h"
#include "texeditor/ui/txd_list_delegate.h"

namespace tessary {

int Twnd_tessary::selectedindex() const {
  const int row = TxdList->currentRow();
  if (row < 0 || row >= imagecount() || !TxdList->item(row)->isSelected()) return -1;
  return row;
}

void Twnd_tessary::TxdListClick() {
  const int i = selectedindex();
  if (i < 0) return;
  ShowPicture(renderpicture(*images_[static_cast<std::size_t>(i)], viewmode_));
}

void Twnd_tessary::ShowPicture(const QImage& picture) {
  // Shown at its own size: any zoom ends here.
  txdview->setPixmap(QPixmap::fromImage(picture));
  txdview->resize(picture.size());
}

void Twnd_tessary::btn_view_imageClick() {
  viewmode_ = imaging::ViewImage;
  TxdListClick();
}

void Twnd_tessary::btn_view_alphaClick() {
  viewmode_ = imaging::ViewAlpha;
  TxdListClick();
}

void Twnd_tessary::btn_view_alphamixClick() {
  viewmode_ = imaging::ViewMixed;
  TxdListClick();
}

void Twnd_tessary::btn_zoominClick() {
  const int picturewidth = txdview->pixmap().width();
  if (txdview->width() < 7 * picturewidth) txdview->resize(txdview->width() * 2, txdview->height() * 2);
}

void Twnd_tessary::btn_zoomoutClick() {
  const int picturewidth = txdview->pixmap().width();
  if (txdview->width() != picturewidth / 2) txdview->resize(txdview->width() / 2, txdview->height() / 2);
}

void Twnd_tessary::ltClick() {
  const int before = itemheight_;
  itemheight_ = lt->isChecked() ? kTallItemHeight : kItemHeight;
  // The thumbnail grows with the line, and the list with it, so its texts
  // keep their room; the view gives that room, as the window keeps its size.
  const int grow = itemheight_ - before;
  TxdList->setFixedWidth(std::max(100, TxdList->width() + grow));
  FitListToItems();
  thumbnails_.clear();
  TxdList->doItemsLayout();
  TxdList->viewport()->update();
}

void Twnd_tessary::Splitter1Paint() { TxdList->viewport()->update(); }

}  // namespace tessary
