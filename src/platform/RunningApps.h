#pragma once

#include <QList>
#include <QString>

// One running application as the workspace reports it.
struct LaunchedApplication {
    qint32 pid = 0;
    QString name;
    // The application's own file: its desktop entry on Linux, its bundle on a Mac.
    QString path;
    // An icon theme name or an absolute image file; empty when there is none.
    QString icon;

    bool operator==(const LaunchedApplication&) const = default;
};

// The user's running (graphical) applications.
class RunningApps {
public:
    virtual ~RunningApps() = default;

    // False where this build cannot list applications.
    virtual bool isAvailable() const = 0;
    // In the order the system reports them. Safe to call from any thread.
    virtual QList<LaunchedApplication> launchedApplications() = 0;
    // The program that ends a process with a signal ("/bin/kill").
    virtual QString killToolPath() const = 0;
};
