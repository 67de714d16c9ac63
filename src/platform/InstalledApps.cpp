/*
 * Turns an application's kind into a fixed lower-case word, or a null string for a value outside
 * the enumeration.
 */
#include "platform/InstalledApps.h"

QString InstalledApp::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Bundle:
        return QStringLiteral("bundle");
    case Kind::AppImage:
        return QStringLiteral("appimage");
    case Kind::Folder:
        return QStringLiteral("folder");
    case Kind::Flatpak:
        return QStringLiteral("flatpak");
    case Kind::Package:
        return QStringLiteral("package");
    }
    return {};
}
