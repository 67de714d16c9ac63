#pragma once

#include <QString>

// Addresses kept in the settings file.
class QBLinkUrl {
public:
    // The text stored under the key, or null.
    static QString GetUrl(const QString& key);
    // The maker's web site (scheme and host) followed by a path.
    static QString webPage(const QString& path);
};
