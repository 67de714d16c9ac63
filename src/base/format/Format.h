#pragma once

#include "base/format/AttributedString.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

// Size texts are a number, one space and a unit: "B" below a kilobyte, then
// "KB", "MB", "GB", "TB" for powers of 1000 and "KiB", "MiB", "GiB", "TiB"
// for powers of 1024, so a reader never has to guess which a figure uses.
// Computed in single precision and printed with round-half-even on the
// binary value, so a count just below a unit boundary can print as 1000.00
// of the smaller unit. "B" reads the same in the window and on the command
// line.

// Decimal units up to GB, two decimals.
QString convertSize2String(quint64 bytes);
// Components on 0..255 (alpha on 0..1).
QColor getColor(float red, float green, float blue, float alpha);

namespace PublicUtilities {

// Decimal units up to TB, no decimals.
QString convertVolSpace(quint64 bytes);
// Decimal units up to TB, two decimals; a negative count prints as bytes.
QString longlongDiskSize(qint64 bytes);
// Binary units (1024) up to TiB, two decimals.
QString longlongConvertVolSpace(qint64 bytes);
// Reads a size text back into bytes; texts in bytes read as 0.
quint64 volSpaceFromString(const QString& text);

// Fills the parts that are asked for; 10.0.0 (and a log line) when the system
// cannot tell.
void getSystemVersionMajor(quint32* major, quint32* minor, quint32* bugFix);
// major × 100 + minor: 10.13 gives 1013, 15.0 gives 1500.
qint32 getSystemVersion();
quint32 getMinorVersion();

// Link-style text: accent colour, light typeface at 12 points.
AttributedString getOpenString(const QString& text);

} // namespace PublicUtilities
