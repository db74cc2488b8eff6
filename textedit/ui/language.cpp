#include "textedit/ui/language.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "platform/dialogs/dialogs.h"
#include "platform/resources/form_reader.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "platform/widgets/header_fit.h"
#include "platform/widgets/qt_translations.h"
#include "textedit/ui/list_view.h"
#include "textedit/ui/program_resources.h"
#include "textedit/ui/tfrm_quillet.h"

namespace quillet {

std::uint8_t CurrentLanguage = 0;

namespace {

QString g_programPath;


// A module file read as data; null when it cannot be read or is not a module.
ModuleHandle loadModuleFile(const QString& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = stream::readFile(path.toStdString());
  } catch (const texts::Error&) {
    return nullptr;
  }
  try {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::make_shared<const resources::Module>(resources::Module::parse(text, path.toStdString()));
  } catch (const resources::FormatError&) {
    return nullptr;
  }
}

// The module for `locale` beside the program, without making it current.
ModuleHandle findLanguageModule(locales::Lcid locale) {
  auto abbr = locales::abbrevLangName(locale);
  if (!abbr || abbr->empty()) return nullptr;
  QString program = ProgramFilePath();
  QString name = QString::fromStdString(*abbr).left(4);
  if (ModuleHandle m = loadModuleFile(LanguageModulePath(program, name))) return m;
  return loadModuleFile(LanguageModulePath(program, name.left(2)));
}

// The class name without its namespace: the name of its description.
std::string descriptionName(const QMetaObject* cls) {
  std::string name = cls->className();
  std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

std::optional<locales::Lcid> LanguageLocale(int index) {
  switch (index) {
    case 1: return locales::makeLcid(locales::makeLangId(9, 1), 0);
    case 2: return locales::makeLcid(locales::makeLangId(12, 1), 0);
    case 3: return locales::makeLcid(locales::makeLangId(25, 0), 0);
    default: return std::nullopt;
  }
}

QString ProgramFilePath() {
  return g_programPath.isEmpty() ? QCoreApplication::applicationFilePath() : g_programPath;
}

void SetProgramFilePathForTesting(const QString& path) { g_programPath = path; }

QString LanguageModulePath(const QString& programPath, const QString& abbr) {
  int slash = programPath.lastIndexOf('/');
  int dot = programPath.lastIndexOf('.');
  if (dot <= slash) return programPath + '.' + abbr;
  return programPath.left(dot + 1) + abbr;
}

ModuleHandle SwitchResourceModule(ModuleHandle module) {
  if (!resources::programModule()) return nullptr;
  // The replaced module is released with the last reference to it.
  resources::setCurrent(module);
  return module;
}

ModuleHandle LoadLanguageModule(locales::Lcid locale) {
  ModuleHandle m = findLanguageModule(locale);
  if (!m) return nullptr;
  return SwitchResourceModule(m);
}

void SelectStartupLanguageModule() {
  InstallProgramResources();
  if (ModuleHandle m = findLanguageModule(locales::threadLocale())) {
    SwitchResourceModule(m);
    widgets::installQtTranslations(QLocale(QString::fromStdString(locales::posixName(locales::threadLocale()))));
  }
}

bool ReadFormResource(const std::string& resourceName, const resources::Module* module, QWidget* instance) {
  return resources::readFormResource(resourceName, module, instance);
}

bool ReloadFormAncestry(const QMetaObject* cls, QWidget* instance, const QMetaObject* stopClass) {
  if (!cls || cls == &QObject::staticMetaObject || cls == stopClass) return false;
  bool r = ReloadFormAncestry(cls->superClass(), instance, stopClass);
  ModuleHandle module = resources::current();
  return ReadFormResource(descriptionName(cls), module.get(), instance) || r;
}

void ReloadForm(QWidget* window, const QMetaObject* stopClass) {
  ReloadFormAncestry(window->metaObject(), window, stopClass);
}

void ReloadAllForms() {
  // The windows open when the switch starts; one closed meanwhile is skipped.
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
  for (const auto& w : windows) {
    if (!w) continue;
    ReloadForm(w, &QWidget::staticMetaObject);
    // Painted at once: during start-up the event loop is not running yet, and
    // the splash must show its new texts while the main window is created.
    w->repaint();
  }
}

void TfrmQuillet::KeepColumnTitlesVisible() {
  // A width stored or described for another language may be too narrow for
  // this language's column titles.
  widgets::widenSectionsToTitles(lstTables->header());
  widgets::widenSectionsToTitles(lstEntries->header());
}

void TfrmQuillet::actLanguageChange(QAction* sender) { SetLanguage(sender->property("tag").toInt() & 0xFF); }

void TfrmQuillet::SetLanguage(int index) {
  if (index != CurrentLanguage) {
    CurrentLanguage = static_cast<std::uint8_t>(index);
    auto locale = LanguageLocale(index);
    if (locale && LoadLanguageModule(*locale)) {
      locales::setThreadLocale(*locale);
      QLocale qlocale(QString::fromStdString(locales::posixName(*locale)));
      QLocale::setDefault(qlocale);
      widgets::installQtTranslations(qlocale);
      ReloadAllForms();
    } else {
      if (CurrentLanguage != 0) {
        // The message still comes from the module that was current before.
        dialogs::current().error(Text(TextId::LanguageLoadFailed));
        CurrentLanguage = 0;
      }
      locales::setThreadLocale(locales::kUserDefault);
      QLocale::setDefault(QLocale::system());
      widgets::removeQtTranslations();
      SwitchResourceModule(resources::programModule());
      ReloadAllForms();
    }
    // The description's geometry, just applied, fitted to the screen as at
    // start-up.
    KeepOnScreen();
    KeepColumnTitlesVisible();
    RelayoutNavigation();
  }
  QAction* checked = actLangDefault;
  switch (CurrentLanguage) {
    case 1: checked = actLangEnglish; break;
    case 2: checked = actLangFrench; break;
    case 3: checked = actLangRussian; break;
    default: break;
  }
  checked->setChecked(true);
}

}  // namespace quillet
