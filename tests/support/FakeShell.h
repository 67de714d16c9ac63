#pragma once

#include "support/DBusMock.h"

#include <QStringList>

// GNOME Shell on a private session bus, as far as the switches ask it: the
// extensions it knows, whether each runs, and enabling and disabling them
// the way the shell does (announcing each change).
class FakeShell {
public:
    explicit FakeShell(PrivateBus& session);

    bool isRunning() const { return mock_.isRunning(); }
    // Installs the extension as the shell sees it, running or not.
    void add(const QString& uuid, bool active);
    // Enabling or disabling it fails from now on, with the shell's words.
    void refuse(const QString& uuid, const QString& error);
    // "EnableExtension <uuid>" and "DisableExtension <uuid>", in order.
    QStringList requests();

private:
    DBusMock mock_;
};
