/*
 * Picks Chinese or English and loads the translators that match. install() records the choice,
 * loads our own catalogue only for English, then Qt's for either language; the command line takes
 * just our English one. The recorded choice is what current() reports, and it stands even when a
 * catalogue fails to load.
 */
#include "base/InterfaceLanguage.h"

#include "base/Logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace InterfaceLanguage {

namespace {

Language chosen = Language::Chinese;

QTranslator* installCatalogue(const QLocale& locale, const QString& name, const QString& folder)
{
    // The application must exist by now, as it becomes the parent that deletes the translator; one
    // that fails to load or install is deleted here instead.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, name, QStringLiteral("_"), folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace

Language fromPreferences(const QStringList& uiLanguages)
{
    // "fr", "en-US", "zh-CN" gives English: French is passed over and English is met before
    // Chinese. "fr" alone, or an empty list, falls through to English.
    for (const QString& entry : uiLanguages) {
        const QLocale::Language language = QLocale(entry).language();
        if (language == QLocale::Chinese)
            return Language::Chinese;
        if (language == QLocale::English)
            return Language::English;
    }
    return Language::English;
}

Language fromDesktop()
{
    return fromPreferences(QLocale::system().uiLanguages());
}

Language current()
{
    return chosen;
}

QLocale locale(Language language)
{
    return language == Language::Chinese ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QTranslator* installQtTranslations(Language language)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator* translator = installCatalogue(locale(language), QStringLiteral("qtbase"), folder);
    if (!translator)
        qCInfo(lcShell).noquote() << "Qt's own dialogs stay in English: no qtbase catalogue for" << locale(language).name() << "in" << folder;
    return translator;
}

namespace {

void installOwnEnglish()
{
    chosen = Language::English;
    if (!installCatalogue(locale(Language::English), QStringLiteral("zelvorn"), QStringLiteral(":/i18n")))
        qCWarning(lcShell) << "Texts stay in Chinese: the English catalogue is missing from this build";
}

} // namespace

void install(Language language)
{
    chosen = language;
    if (language == Language::English)
        installOwnEnglish();
    installQtTranslations(language);
}

void installForCommandLine()
{
    installOwnEnglish();
}

} // namespace InterfaceLanguage
