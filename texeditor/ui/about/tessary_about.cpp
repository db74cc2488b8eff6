/*
 * Builds the three texts of the About window and passes them, with the extension and the file-type
 * description, to the window's showabout. The title and build line come from the version
 * functions; the credits are a fixed table joined into one string.
 */
#include "texeditor/ui/about/tessary_about.h"

#include <QStringList>
#include <iterator>

#include "texeditor/ui/about/tessary_version.h"
#include "texeditor/ui/about/twnd_vorn_about.h"

namespace tessary {

QString aboutTitle() { return QString::fromStdString(versiontitle()); }

QString aboutBuildLine() {
  return QStringLiteral("Build %1, a texture dictionary editor for GTA modders").arg(QString::fromStdString(buildid()));
}

QString aboutCredits() {
  static const char* const kLines[] = {
      "",
      "Tessary opens, edits and saves the RenderWare texture",
      "dictionaries (.txd) of GTA III, Vice City, San Andreas",
      "and Vice City for Xbox.",
      "",
      "Design and programming: Corvane Software",
      "",
      "Built with:",
      "  Qt 6, the window toolkit",
      "  libsquish, DXT1, DXT3 and DXT5 compression",
      "  libpng and zlib, PNG pictures",
      "  libdxt and libarkwell, its DXT and IMG libraries",
      "",
      "Formats:",
      "  texture natives and dictionaries from the public",
      "  RenderWare format notes of the modding community",
      "  TGA, BMP and PNG import and export",
      "  DFF models, checked against their dictionary",
      "  IMG archives through the archive panel",
      "",
      "Thanks to:",
      "  the modders who tested dictionaries of every game",
      "  and reported what broke,",
      "  and everyone who keeps the format notes up to date.",
      "",
      "Back up your game files before you change them.",
      "Have fun modding!",
  };
  // Ties the table to the 27 lines the header promises: adding or removing a line stops the build
  // until both agree.
  static_assert(std::size(kLines) == 27);
  QStringList lines;
  for (const char* line : kLines) lines << QString::fromLatin1(line);
  // join puts '\r' only between lines, so 27 lines give 26 separators, beginning with one for the
  // empty first line and with none at the end.
  return lines.join(QLatin1Char('\r'));
}

void showTessaryAbout(Twnd_vorn_about& about) {
  // The extension goes without its dot, as the association functions expect.
  about.showabout(aboutTitle(), aboutBuildLine(), aboutCredits(), QStringLiteral("txd"),
                  QStringLiteral("renderware texture dictionaries"));
}

}  // namespace tessary
