#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The paths a cleanup must never remove, from the bundle resource
// "SystemFile.plist" (keys "0", "1", ... each holding one full path; a
// leading "~" stands for the home folder). Read once per process.
class SystemFolder {
public:
    // Exact, case-sensitive match of the whole path.
    static bool isSystemFileWithFilePath(const QString& path);
    // The list as loaded, for tests and diagnostics.
    static QStringList paths();
    // Why folder must not be cleaned as the Downloads folder, in one line:
    // it is "/", the home folder or a folder above it, or a protected
    // folder other than ~/Downloads (links resolved too); empty when it
    // may be. A download folder set to the home folder (what
    // xdg-user-dirs writes once ~/Downloads is gone) would offer the whole
    // home, all ticked.
    static QString whyNotToClean(const QString& folder);
    // Reads the list from a dictionary of the resource's shape.
    static QStringList pathsFromDictionary(const QVariantMap& dictionary, const QString& home);
};
