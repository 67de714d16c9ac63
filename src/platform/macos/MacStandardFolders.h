#pragma once

#include "platform/StandardFolders.h"

class Platform;

// The domain folders of the user, local, network and system domains; the
// machine's folders sit under ZELVORN_TOOL_ROOT when that is set.
class MacStandardFolders : public StandardFolders {
public:
    explicit MacStandardFolders(Platform& platform) : platform_(platform) {}
    QStringList applicationPaths() const override;
    QStringList libraryFolders(LibraryFolder kind) const override;
    QString ticketTerm(const QString& name, const QString& bundleID) const override;

private:
    // A folder of the user's domain, then the same one of the local domain.
    QStringList userThenLocal(const QString& relative) const;

    Platform& platform_;
};
