#pragma once

#include <QString>
#include <QtGlobal>

// Facts about the machine that the ground floor needs but may not ask the
// platform for, since the platform is built on top of it: the private
// temporary folder, where shipped resources are, and the system version.
// The platform supplies them as soon as it is linked into a program; a
// program without it gets "unknown" answers (and a log line).
namespace HostFacts {

struct Sources {
    // Null when no safe folder exists.
    QString (*temporaryFolder)() = nullptr;
    // Path of name.type among the shipped resources; null when missing.
    QString (*resourcePath)(const QString& name, const QString& type) = nullptr;
    // False, with the system's error code, when the system cannot tell.
    bool (*systemVersion)(quint32& major, quint32& minor, quint32& bugFix, long& error) = nullptr;
};

void supply(const Sources& sources);

QString temporaryFolder();
QString resourcePath(const QString& name, const QString& type);
bool systemVersion(quint32& major, quint32& minor, quint32& bugFix, long& error);

} // namespace HostFacts
