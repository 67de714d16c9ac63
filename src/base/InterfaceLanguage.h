#pragma once

#include <QLocale>
#include <QStringList>

class QTranslator;

// The window speaks the desktop's language where it is Chinese, English
// everywhere else; the command line speaks English. The Chinese texts are
// the source texts, so the Chinese window needs no catalogue of ours.
// Dialogs that Qt draws itself (the file dialog, its buttons and context
// menus) follow the window once Qt's own catalogue for that language is
// loaded.
namespace InterfaceLanguage {

enum class Language { Chinese, English };

// From the desktop's languages in order of preference (the form of
// QLocale::uiLanguages(): "zh-CN", "en-US", "fr"): the first Chinese or
// English one decides, as gettext skips languages it has no texts for.
Language fromPreferences(const QStringList& uiLanguages);
// The session's: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, as QLocale
// reads them.
Language fromDesktop();
// What install() chose; Chinese before it is called.
Language current();
QLocale locale(Language language);

// Installs the window's catalogues in the application (which owns them):
// ours for English, and Qt's "qtbase" for the language. A catalogue that is
// missing is logged and left out.
void install(Language language);
// The command line's: English, whatever the desktop speaks, for the texts
// it shares with the window (switch names, reasons, volume names).
void installForCommandLine();

// Qt's "qtbase" catalogue alone; null, with a log line, where the system
// has none (Debian's qt6-translations-l10n brings it).
QTranslator* installQtTranslations(Language language);

} // namespace InterfaceLanguage
