#pragma once

#include "platform/RunningApps.h"

#include <QObject>
#include <QTimer>

// Launch and termination reports for the running applications: where the
// platform gives no such notifications, successive scans (on a worker) are
// compared. The first scan after start() sets the reference and reports
// nothing. Lives on the main thread; signals arrive there.
class RunningAppsWatcher : public QObject {
    Q_OBJECT
public:
    explicit RunningAppsWatcher(QObject* parent = nullptr);
    ~RunningAppsWatcher() override;

    void start(int intervalMs = 1500);
    void stop();
    bool isActive() const { return timer_.isActive(); }

    // Applications of after that are not in before, and the other way round;
    // a process is the same application while its pid, start time and path stay.
    static void compare(const QList<LaunchedApplication>& before, const QList<LaunchedApplication>& after,
                        QList<LaunchedApplication>& launched, QList<LaunchedApplication>& terminated);

signals:
    void applicationLaunched(const LaunchedApplication& application);
    void applicationTerminated(const LaunchedApplication& application);

private:
    void scan();
    void scanned(const QList<LaunchedApplication>& applications);

    QTimer timer_;
    bool scanning_ = false;
    bool haveReference_ = false;
    QList<LaunchedApplication> reference_;
};
