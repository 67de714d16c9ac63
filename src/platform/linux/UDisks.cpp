/*
 * Decodes a mount point list that arrives either as a still-marshalled D-Bus argument or as a
 * ready list of byte arrays, cutting the trailing NULs that would otherwise stay inside each
 * QString.
 */
#include "platform/linux/UDisks.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QList>

namespace UDisks {

QStringList mountPoints(const QVariant& value)
{
    QList<QByteArray> raw;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> raw;
    else
        raw = value.value<QList<QByteArray>>();
    QStringList points;
    for (QByteArray point : raw) {
        while (point.endsWith('\0'))
            point.chop(1);
        points << QString::fromUtf8(point);
    }
    return points;
}

} // namespace UDisks
