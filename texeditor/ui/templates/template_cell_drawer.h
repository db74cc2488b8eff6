#pragma once
// Draws one cell of the templates window: a soft raised edge (sunken when
// selected), the template's name word-wrapped at the top and the template's
// picture stretched below its first line. Previews are not cached: every
// painting reads the file again. A file that is gone draws nothing and has
// the window list its folder again; a file that cannot be read keeps its
// frame and name without a preview.

#include <QStyledItemDelegate>

namespace tessary {

class Twnd_templates;

class TTemplateCellDrawer : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TTemplateCellDrawer(Twnd_templates& window, QObject* parent);

  // The size of every cell: the list's column width by 180 pixels.
  void setCellWidth(int width) { cellwidth_ = width; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  Twnd_templates& window_;
  int cellwidth_ = 180;
};

// The template's picture as the plain image view shows it; a null image when
// the file cannot be read or decoded.
QImage templatepreview(const std::string& path);

}  // namespace tessary
