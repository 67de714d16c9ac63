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
    // Reads the list from a dictionary of the resource's shape.
    static QStringList pathsFromDictionary(const QVariantMap& dictionary, const QString& home);
};
