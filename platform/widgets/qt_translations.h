#pragma once
// Qt's own texts (standard buttons, the input box, the file dialogs and their
// questions) in the program's language: one translator of Qt's catalogue,
// replaced when the language changes.

#include <QString>

class QLocale;

namespace widgets {

// Replaces the installed Qt translator by the catalogue of `locale` ("fr_FR"
// finds qtbase_fr.qm) from Qt's translations folder; true when one was found.
// Without a catalogue, and for English, Qt's built-in English texts stay.
bool installQtTranslations(const QLocale& locale);

// Removes the installed Qt translator: Qt's built-in English texts.
void removeQtTranslations();

// The folder searched for Qt's catalogues (tests may name another).
QString qtTranslationsDir();
void setQtTranslationsDirForTesting(const QString& dir);

}  // namespace widgets
