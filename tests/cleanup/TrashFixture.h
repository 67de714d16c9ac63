#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A record of the Trash as the desktop reads it: Path decoded, the date, and
// the text as written.
struct TrashInfo {
    QByteArray path;
    QDateTime deleted;
    QByteArray text;
};
TrashInfo readInfo(const QByteArray& file);
// The names in a folder as raw bytes (some are not UTF-8), sorted.
QList<QByteArray> rawNames(const QByteArray& folder);
// Whether something, a link included, is there.
bool present(const QByteArray& path);
inline bool present(const QString& path)
{
    return present(path.toUtf8());
}
