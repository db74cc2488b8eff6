// The main window's layout, language and Remember Names option, read while
// the window is created and written when it is destroyed.

#include <QAction>
#include <QApplication>
#include <QString>

#include "platform/registry/registry_ini.h"
#include "platform/resources/form_reader.h"
#include "textedit/ui/language.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/settings.h"
#include "textedit/ui/tfrm_quillet.h"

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
  applyLayout(this, self.c_str(), "width", ini.readInteger(s, "Width", width()));
  applyLayout(this, self.c_str(), "height", ini.readInteger(s, "Height", height()));
  applyLayout(this, self.c_str(), "left", ini.readInteger(s, "Left", x()));
  applyLayout(this, self.c_str(), "top", ini.readInteger(s, "Top", y()));
  switch (ini.readInteger(s, "WindowState", stateNumber(this))) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
  }
  applyLayout(this, "pnlNavig", "width", ini.readInteger(s, "pnlNavig_Width", pnlNavig->width()));
  applyLayout(this, "lstEntries", "columns.0.width",
              ini.readInteger(s, "lstEntries_Columns_0_Width", lstEntries->columnWidth(0)));
  KeepColumnTitlesVisible();
  applyLayout(this, "lstTables", "height", ini.readInteger(s, "lstTables_Height", lstTables->height()));
  actEditRememberNames->setChecked(ini.readBool(s, "actEditRememberNames_Checked", true));
  setWindowIcon(QApplication::windowIcon());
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
