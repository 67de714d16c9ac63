/*
 * Asks Qt's network information first and takes its word only when it is definite. Otherwise a
 * blocking lookup of the host name decides, and an empty name then counts as unreachable.
 */
#include "platform/Reachability.h"

#include <QHostInfo>
#include <QNetworkInformation>

bool Reachability::isReachable(const QString& host)
{
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
        if (QNetworkInformation* info = QNetworkInformation::instance()) {
            // Local, Site and Unknown settle nothing, so they fall through to the lookup.
            const auto reachability = info->reachability();
            if (reachability == QNetworkInformation::Reachability::Disconnected)
                return false;
            if (reachability == QNetworkInformation::Reachability::Online)
                return true;
        }
    }
    if (host.isEmpty())
        return false;
    const QHostInfo info = QHostInfo::fromName(host);
    return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}
