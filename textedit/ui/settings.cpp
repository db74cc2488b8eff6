// The main window's layout, language and Remember Names option, read while
// the window is created and written when it is destroyed.

#include <QAction>
#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QStatusBar>
#include <QString>
#include <algorithm>

#include "platform/registry/registry_ini.h"
#include "platform/resources/form_reader.h"
#include "platform/widgets/splitter.h"
#include "textedit/ui/language.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/settings.h"
#include "textedit/ui/tfrm_quillet.h"
#include "textedit/ui/value_box.h"

namespace quillet {
namespace {

// Sets one layout property the way the window description does, so a stored
// extent is applied exactly like the description's own.
void applyLayout(QWidget* window, const char* object, const char* property, int value) {
  resources::FormDescription d;
  d.name = window->objectName().toStdString();
  d.assignments.push_back({object, property, std::to_string(value), 0});
  resources::applyForm(window, d);
}

// A stored extent and position kept within the available area of the screen
// they lie on (the primary screen when on none), and not below the window's
// minimum: a stored size from another screen, or a damaged one, must not make
// the window larger than the screen or put it out of reach.
QRect fitOnScreen(const QWidget& window, QRect stored) {
  const QScreen* screen = QGuiApplication::screenAt(stored.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return stored;
  const QRect area = screen->availableGeometry();
  const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
  const int width = std::max(std::min(stored.width(), area.width()), least.width());
  const int height = std::max(std::min(stored.height(), area.height()), least.height());
  const int left = std::max(std::min(stored.left(), area.left() + area.width() - width), area.left());
  const int top = std::max(std::min(stored.top(), area.top() + area.height() - height), area.top());
  return QRect(left, top, width, height);
}

// A stored extent of a part that a splitter sizes, kept between the least
// the splitter lets it have and the room the window leaves it with the part
// on the far side at its own least: a damaged value must neither hide a part
// nor push the value box off the screen or make the window grow past it.
int keptBetween(const widgets::TSplitter& splitter, int stored, int room, int farLeast) {
  const int least = splitter.MinSize;
  const int most = room - farLeast;
  return std::clamp(stored, least, std::max(least, most));
}

int stateNumber(const QWidget* w) {
  if (w->isMinimized()) return 1;
  if (w->isMaximized() || w->isFullScreen()) return 2;
  return 0;
}

}  // namespace

void TfrmQuillet::LoadSettings() {
  registry::RegistryIniFile ini(kProgramKey);
  const char* s = kLayoutSection;
  // The language first: switching re-reads the window descriptions, which
  // hold a layout of their own.
  SetLanguage(ini.readInteger("", "Language", 0) & 0xFF);
  const std::string self = objectName().toStdString();
  const int storedWidth = ini.readInteger(s, "Width", width());
  const int storedHeight = ini.readInteger(s, "Height", height());
  const int storedLeft = ini.readInteger(s, "Left", x());
  const int storedTop = ini.readInteger(s, "Top", y());
  // A stored geometry, and on a first run the window description's own, is
  // kept on the screen: the description's 640 x 480 at 301, 364 reaches past
  // the foot of an 800 x 600 or 1024 x 768 screen.
  const QRect fitted = fitOnScreen(*this, QRect(storedLeft, storedTop, storedWidth, storedHeight));
  applyLayout(this, self.c_str(), "width", fitted.width());
  applyLayout(this, self.c_str(), "height", fitted.height());
  applyLayout(this, self.c_str(), "left", fitted.left());
  applyLayout(this, self.c_str(), "top", fitted.top());
  switch (ini.readInteger(s, "WindowState", stateNumber(this))) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
  }
  // The left panel and the value box share the window's width, the two
  // lists the panel's height (the window's, less the bars).
  const int valueBoxLeast = std::max(SplitterV->MinSize, memText->minimumSizeHint().width());
  const int navigWidth = keptBetween(*SplitterV, ini.readInteger(s, "pnlNavig_Width", pnlNavig->width()),
                                     fitted.width() - SplitterV->width(), valueBoxLeast);
  applyLayout(this, "pnlNavig", "width", navigWidth);
  applyLayout(this, "lstEntries", "columns.0.width",
              ini.readInteger(s, "lstEntries_Columns_0_Width", lstEntries->columnWidth(0)));
  KeepColumnTitlesVisible();
  const int navigHeight =
      fitted.height() - menuWidget()->sizeHint().height() - statusBar()->sizeHint().height() - SplitterH->height();
  const int entriesLeast = std::max(SplitterH->MinSize, lstEntries->minimumSizeHint().height());
  applyLayout(this, "lstTables", "height",
              keptBetween(*SplitterH, ini.readInteger(s, "lstTables_Height", lstTables->height()), navigHeight,
                          entriesLeast));
  actEditRememberNames->setChecked(ini.readBool(s, "actEditRememberNames_Checked", true));
  setWindowIcon(QApplication::windowIcon());
}

void TfrmQuillet::KeepOnScreen() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const std::string self = objectName().toStdString();
  const QRect fitted = fitOnScreen(*this, QRect(x(), y(), width(), height()));
  applyLayout(this, self.c_str(), "width", fitted.width());
  applyLayout(this, self.c_str(), "height", fitted.height());
  applyLayout(this, self.c_str(), "left", fitted.left());
  applyLayout(this, self.c_str(), "top", fitted.top());
}

void TfrmQuillet::SaveSettings() {
  registry::RegistryIniFile ini(kProgramKey);
  const char* s = kLayoutSection;
  int state = stateNumber(this);
  ini.writeInteger(s, "WindowState", state);
  // A minimised or maximised window keeps the last normal geometry stored.
  if (state == 0) {
    ini.writeInteger(s, "Left", x());
    ini.writeInteger(s, "Top", y());
    ini.writeInteger(s, "Width", width());
    ini.writeInteger(s, "Height", height());
  }
  ini.writeInteger("", "Language", CurrentLanguage);
  ini.writeInteger(s, "pnlNavig_Width", pnlNavig->width());
  ini.writeInteger(s, "lstEntries_Columns_0_Width", lstEntries->columnWidth(0));
  ini.writeInteger(s, "lstTables_Height", lstTables->height());
  ini.writeBool(s, "actEditRememberNames_Checked", actEditRememberNames->isChecked());
}

}  // namespace quillet
