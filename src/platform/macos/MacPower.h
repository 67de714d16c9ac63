#pragma once

#include "platform/Power.h"

#include <QHash>

#include <memory>
#include <mutex>

class Platform;
class QProcess;

// Finder's power commands through the script host; the display is held
// awake by a "caffeinate -d" child for as long as its id is held.
class MacPower : public Power {
public:
    explicit MacPower(Platform& platform);
    ~MacPower() override;

    Route route(Action action) override;
    Result perform(const Route& route) override;
    ResultOf<quint32> preventDisplaySleep(const QString& reason) override;
    Result releaseDisplaySleep(quint32 id) override;

private:
    Platform& platform_;
    std::mutex mutex_;
    quint32 nextId_ = 1;
    QHash<quint32, QProcess*> holders_;
};
