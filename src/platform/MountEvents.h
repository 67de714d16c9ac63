#pragma once

#include "base/Result.h"

#include <QObject>
#include <QVariantMap>

// The system's word that a volume was mounted or unmounted. The information
// map carries "device" (/dev/sdb1) and "mountPoint" where the system names them.
class MountEvents : public QObject {
    Q_OBJECT
public:
    // Starts listening; a failure when this system cannot report volumes.
    virtual Result start() = 0;

signals:
    void volumeMounted(const QVariantMap& information);
    void volumeUnmounted(const QVariantMap& information);
};
