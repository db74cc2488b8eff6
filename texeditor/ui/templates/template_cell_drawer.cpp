/*
 * Paints each template cell from its file on disk. It gets the row's path from the templates
 * window, draws a Windows-style panel and the file name without its extension, then adds a preview
 * decoded from the file at every paint. A file that is missing paints nothing and asks the window
 * for a deferred relisting. templatepreview reads, decodes and renders a texture with the window
 * hooks off, and turns any exception into a null image.
 */
#include "texeditor/ui/templates/template_cell_drawer.h"

#include <QFile>
#include <QPainter>
#include <exception>
#include <filesystem>
#include <qdrawutil.h>

#include "platform/bitmap/bitmap_qt.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "texeditor/imaging/render_view.h"
#include "texeditor/txd/paths.h"
#include "texeditor/txd/texture_native.h"
#include "texeditor/txd/window_hooks.h"
#include "texeditor/ui/templates/twnd_templates.h"

namespace tessary {
namespace {

constexpr int kCellHeight = 180;
constexpr int kInset = 3;
// The preview starts below the first line of the name.
constexpr int kNameLine = 12;

}  // namespace

QImage templatepreview(const std::string& path) {
  // Decoding a compressed template would let window messages run, and with
  // them a painting inside the one that asked for the preview.
  const txd::WindowHooksOff quiet;
  try {
    stream::MemoryStream s(stream::readFile(path));
    txd::Ttxdimagepack texture;
    txd::readtexturenative(texture, s);
    bitmap::Bitmap picture;
    imaging::renderview(texture, picture, imaging::ViewImage);
    return bitmap::toQImage(picture);
  } catch (const std::exception&) {
    return {};
  }
}

TTemplateCellDrawer::TTemplateCellDrawer(Twnd_templates& window, QObject* parent)
    : QStyledItemDelegate(parent), window_(window) {}

void TTemplateCellDrawer::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const std::string path = window_.templatepath(index.row());
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    // Only schedules the listing, which clears and refills this list, to run after painting.
    window_.ListLater();
    return;
  }
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  painter->fillRect(option.rect, selected ? palette.highlight() : palette.button());
  qDrawWinPanel(painter, option.rect, palette, selected);

  const QRect inner = option.rect.adjusted(kInset, kInset, -kInset, -kInset);
  const QString name = QFile::decodeName(txd::stripextension(txd::extractfilename(path)).c_str());
  painter->setPen(selected ? palette.highlightedText().color() : palette.buttonText().color());
  painter->drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);

  const QImage preview = templatepreview(path);
  // The preview is stretched to fill the inner rectangle below a 12-pixel name line, without
  // keeping its aspect ratio.
  if (!preview.isNull()) painter->drawImage(inner.adjusted(0, kNameLine, 0, 0), preview);
}

QSize TTemplateCellDrawer::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // The width comes from the window's FormResize; the height is fixed.
  return {cellwidth_, kCellHeight};
}

}  // namespace tessary
