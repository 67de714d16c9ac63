#pragma once

#include <QFont>
#include <QString>

// Font names as the settings file keeps them: a family, followed by " Light"
// or " Bold" for those weights ("Noto Sans CJK SC Light").
namespace Typefaces {

QString fontName(const QFont& font);
QFont fontWithName(const QString& name, qreal pointSize);

// The program's three typefaces at a size, from the names in the settings
// file (the application default family when a name is missing).
QFont regular(qreal pointSize);
QFont light(qreal pointSize);
QFont bold(qreal pointSize);

// The typefaces the program ships with; written to the settings file at start.
QFont defaultRegular();
QFont defaultLight();
QFont defaultBold();

} // namespace Typefaces
