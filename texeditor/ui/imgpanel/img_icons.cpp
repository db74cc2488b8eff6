/*
 * Maps an entry name to one of five type icons by its extension. The icons are rendered once, from
 * SVG resources into 16 x 16 transparent images, on first use. entrysizetext turns a sector count
 * into the list's size text.
 */
#include "texeditor/ui/imgpanel/img_icons.h"

#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cstdint>

#include "texeditor/txd/paths.h"

// The pictures live in a static library: its resources are registered by
// hand before the first use.
static void InitImgPanelResources() { Q_INIT_RESOURCE(imgpanel); }

namespace tessary {
namespace {

QImage Render(const char* name) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/tessary/imgpanel/entry-%1.svg").arg(QLatin1String(name)));
  QPainter p(&image);
  svg.render(&p, QRectF(0, 0, 16, 16));
  return image;
}

}  // namespace

int entryiconindex(const std::string& name) {
  const std::string ext = txd::lowerextension(name);
  // The position in this array is the icon index.
  static constexpr std::array<const char*, 4> kKnown = {".txd", ".dff", ".col", ".ifp"};
  for (std::size_t i = 0; i < kKnown.size(); ++i)
    if (ext == kKnown[i]) return static_cast<int>(i);
  return 4;
}

const QImage& entryicon(int index) {
  // Registers the resources once, before the first icon is rendered.
  static const bool registered = (InitImgPanelResources(), true);
  (void)registered;
  static const std::array<QImage, 5> icons = {Render("txd"), Render("dff"), Render("col"), Render("ifp"),
                                              Render("other")};
  // An index outside 0 to 4 gets the "other" icon.
  return icons[static_cast<std::size_t>(index < 0 || index > 4 ? 4 : index)];
}

std::string entrysizetext(std::uint32_t sectors) {
  // Widened to 64 bits so the product cannot overflow: 3 sectors give 6144 / 1024 = 6, shown as
  // "6Kb".
  return std::to_string(std::uint64_t{sectors} * 2048 / 1024) + "Kb";
}

}  // namespace tessary
