#include "platform/widgets/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace widgets {
namespace {

std::unique_ptr<QTranslator> g_translator;
QString g_dir;

}  // namespace

QString qtTranslationsDir() {
  return g_dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : g_dir;
}

void setQtTranslationsDirForTesting(const QString& dir) { g_dir = dir; }

void removeQtTranslations() {
  if (!g_translator) return;
  QCoreApplication::removeTranslator(g_translator.get());
  g_translator.reset();
}

bool installQtTranslations(const QLocale& locale) {
  removeQtTranslations();
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return false;
  auto translator = std::make_unique<QTranslator>();
  // qtbase holds the texts of the widgets: message boxes, input and file
  // dialogs. QLocale's own fallbacks try "fr_FR", then "fr".
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslationsDir())) return false;
  QCoreApplication::installTranslator(translator.get());
  g_translator = std::move(translator);
  return true;
}

}  // namespace widgets
