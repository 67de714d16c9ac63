#pragma once

#include "support/Sandbox.h"

#include <QByteArray>
#include <QString>

// A sandbox with the user's and the machine's autostart folders of its own
// and a desktop that is "KDE" for OnlyShowIn/NotShowIn.
class AutostartSandbox : public Sandbox {
public:
    AutostartSandbox();

    QString userFolder() const { return path(QStringLiteral("config/autostart")); }
    QString systemFolder() const { return path(QStringLiteral("xdg/autostart")); }

    // Writes "[Desktop Entry]" with Type=Application and the given lines.
    QString writeUserEntry(const QString& fileName, const QByteArray& lines);
    QString writeSystemEntry(const QString& fileName, const QByteArray& lines);
    // The entry's text; empty when it does not exist.
    QByteArray userEntry(const QString& fileName) const;
};
