/*
 * Loads Qt's own qtbase catalogue for kLocale and installs it in the application.
 */
#include "shell/InterfaceLanguage.h"

#include "shell/Logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace InterfaceLanguage {

QTranslator* installQtTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLatin1String(kLocale)), QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        || !QCoreApplication::installTranslator(translator)) {
        qCInfo(lcShell).noquote() << "Qt's own dialogs stay in English: no qtbase catalogue for" << kLocale << "in" << folder;
        // The application is the translator's parent and would otherwise keep the unused object
        // until exit. Callers get null and carry on without the catalogue.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace InterfaceLanguage
