#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// UDisks2 on the system bus: its names, and the property that the disk tool
// and the mount watcher both read.
namespace UDisks {

inline const QString kService = QStringLiteral("org.freedesktop.UDisks2");
inline const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
inline const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
inline const QString kManager = QStringLiteral("org.freedesktop.UDisks2.Manager");
inline const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
inline const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
inline const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Filesystem.MountPoints: NUL-terminated byte strings ("aay").
QStringList mountPoints(const QVariant& value);

} // namespace UDisks
