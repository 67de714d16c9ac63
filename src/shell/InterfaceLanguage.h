#pragma once

class QTranslator;

// The window speaks Simplified Chinese whatever the system's locale; the
// command line speaks English. Dialogs that Qt draws itself (the file
// dialog, its buttons and context menus) follow the window once Qt's own
// catalogue for that language is loaded.
namespace InterfaceLanguage {

inline constexpr char kLocale[] = "zh_CN";

// Installs Qt's "qtbase" catalogue for the window's language in the
// application (which owns it); null, with a log line, where the system has
// none (Debian's qt6-translations-l10n brings it).
QTranslator* installQtTranslations();

} // namespace InterfaceLanguage
