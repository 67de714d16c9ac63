/*
 * Builds lists of folder paths without checking that the folders exist. Paths in the user's home
 * start from QDir::homePath, while machine-wide ones pass through the platform's toolPath. Where a
 * list holds both, the user's folder comes first.
 */
#include "platform/macos/MacStandardFolders.h"

#include "platform/Platform.h"

#include <QDir>

namespace {

QString home(const QString& relative)
{
    // cleanPath folds the doubled slash that a home of "/" would produce, so "Logs" becomes
    // "/Logs".
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + relative);
}

} // namespace

QStringList MacStandardFolders::applicationPaths() const
{
    return {home(QStringLiteral("Applications")), platform_.toolPath(QStringLiteral("/Applications")),
            platform_.toolPath(QStringLiteral("/Network/Applications")), platform_.toolPath(QStringLiteral("/System/Applications")),
            platform_.toolPath(QStringLiteral("/Developer/Applications"))};
}

QStringList MacStandardFolders::userThenLocal(const QString& relative) const
{
    return {home(QStringLiteral("Library/") + relative), platform_.toolPath(QStringLiteral("/Library/") + relative)};
}

QStringList MacStandardFolders::libraryFolders(LibraryFolder kind) const
{
    switch (kind) {
    case LibraryFolder::Preferences:
        return userThenLocal(QStringLiteral("Preferences"));
    case LibraryFolder::Caches:
        return userThenLocal(QStringLiteral("Caches"));
    case LibraryFolder::Logs:
        return userThenLocal(QStringLiteral("Logs"));
    case LibraryFolder::SavedState:
        return {home(QStringLiteral("Library/Saved Application State"))};
    case LibraryFolder::ApplicationSupport:
        return userThenLocal(QStringLiteral("Application Support"));
    case LibraryFolder::Downloads:
        return {home(QStringLiteral("Downloads"))};
    case LibraryFolder::Tickets:
        return {home(QStringLiteral("Library/Application Support/Growl/Tickets"))};
    }
    // Reached only by a value outside the cases above, which yields no folders.
    return {};
}

QString MacStandardFolders::ticketTerm(const QString& name, const QString& bundleID) const
{
    Q_UNUSED(bundleID);
    // Without this check an empty name would give a term made of the suffix alone.
    if (name.isEmpty())
        return {};
    return name + QStringLiteral(".growlTicket");
}
