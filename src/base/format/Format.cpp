/*
 * Turns byte counts into size texts and back, and gives the system version as numbers. The size
 * functions choose the unit from the whole count and only then divide and let printFloat round, so
 * rounding never changes the unit. The version getters share getSystemVersionMajor and with it its
 * fallback.
 */
#include "base/format/Format.h"

#include "base/HostFacts.h"
#include "base/Logging.h"
#include "base/settings/Typefaces.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// printf of a float value (promoted exactly to double): the C library rounds
// the binary value to nearest, ties to even.
QString printFloat(const char* format, float value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, double(value));
    return QString::fromLatin1(buffer);
}

// Leading number of a text, as a float (0 when there is none); independent
// of the user's locale.
float leadingFloat(const QString& text)
{
    // Takes "12", "12.", ".5" and "1e3" after optional white space; whatever follows the number is
    // ignored.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return 0.0f;
    return match.captured(1).toLatin1().toFloat();
}

} // namespace

QString convertSize2String(quint64 n)
{
    if (n <= 999)
        return QStringLiteral("%1 B").arg(n);
    // 1500 gives "1.50 KB"; 999999 is still in this range and rounds to "1000.00 KB".
    if (n <= 999999)
        return printFloat("%0.2f KB", float(n) / 1000.0f);
    if (n <= 999999999)
        return printFloat("%0.2f MB", float(n) / 1000000.0f);
    // GB is the last unit here, so 2500000000000 prints as "2500.00 GB".
    return printFloat("%0.2f GB", float(n) / 1000000000.0f);
}

QColor getColor(float red, float green, float blue, float alpha)
{
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, alpha);
}

namespace PublicUtilities {

QString convertVolSpace(quint64 n)
{
    if (n < 1000)
        return printFloat("%.0f B", float(n));
    // The division is done in double and narrowed once, just before printing. Ties go to the even
    // digit: 1500 and 2500 both print as "2 KB".
    if (n <= 999999)
        return printFloat("%0.0f KB", float(double(n) / 1000.0));
    if (n <= 999999999)
        return printFloat("%0.0f MB", float(double(n) / 1000000.0));
    // Tested before the GB line, which takes what is left, from 1000000000 to 999999999999.
    if (n > 999999999999ULL)
        return printFloat("%0.0f TB", float(double(n) / 1000000000000.0));
    return printFloat("%0.0f GB", float(double(n) / 1000000000.0));
}

QString longlongDiskSize(qint64 n)
{
    if (n < 1000)
        return printFloat("%.0f B", float(n));
    if (n <= 999999)
        return printFloat("%0.2f KB", float(double(n) / 1000.0));
    if (n <= 999999999)
        return printFloat("%0.2f MB", float(double(n) / 1000000.0));
    if (n > 999999999999LL)
        return printFloat("%0.2f TB", float(double(n) / 1000000000000.0));
    return printFloat("%0.2f GB", float(double(n) / 1000000000.0));
}

QString longlongConvertVolSpace(qint64 n)
{
    if (n <= 1023)
        return printFloat("%.0f B", float(n));
    // ldexp with -10 divides by 1024 exactly, so precision is lost only in the conversion to
    // float. 1536 gives "1.50 KiB".
    if (n <= 1048575)
        return printFloat("%0.2f KiB", std::ldexp(float(n), -10));
    if (n <= 1073741823)
        return printFloat("%0.2f MiB", std::ldexp(float(n), -20));
    if (n > 1099511627775LL)
        return printFloat("%0.2f TiB", std::ldexp(float(n), -40));
    return printFloat("%0.2f GiB", std::ldexp(float(n), -30));
}

quint64 volSpaceFromString(const QString& text)
{
    if (text.size() < 2)
        return 0;
    // Cuts off the two-letter unit; the space left behind does not disturb leadingFloat. "1.50 GB"
    // becomes 1.5 and then 1500000000.
    float value = leadingFloat(text.chopped(2));
    if (text.endsWith(QLatin1String("KB"))) {
        if (value > 0)
            value *= 1000.0f;
    } else if (text.endsWith(QLatin1String("MB"))) {
        value *= 1000000.0f;
    } else if (text.endsWith(QLatin1String("GB"))) {
        value *= 1000000000.0f;
    } else if (text.endsWith(QLatin1String("TB"))) {
        value *= 1000000000000.0f;
    } else {
        // Texts in "KiB" and the other binary units end in "iB", so they come here too and read as
        // 0.
        return 0;
    }
    // A negative or unreadable count has no byte value; converting it to an
    // unsigned number would be undefined.
    if (!(value > 0))
        return 0;
    // This is 2^64, one past the largest quint64 and exact as a float. Converting a value that
    // high would be undefined, so it is capped.
    if (value >= 18446744073709551616.0f)
        return std::numeric_limits<quint64>::max();
    return quint64(value);
}

void getSystemVersionMajor(quint32* major, quint32* minor, quint32* bugFix)
{
    quint32 ma = 0;
    quint32 mi = 0;
    quint32 bf = 0;
    long error = 0;
    if (!HostFacts::systemVersion(ma, mi, bf, error)) {
        qCWarning(lcFormat).noquote() << QStringLiteral("Unable to obtain system version: %1").arg(error);
        // All three parts are reset together, so nothing a failed call may have written gets mixed
        // in.
        ma = 10;
        mi = 0;
        bf = 0;
    }
    // Each pointer may be null, which lets the callers below ask for single parts.
    if (major)
        *major = ma;
    if (minor)
        *minor = mi;
    if (bugFix)
        *bugFix = bf;
}

qint32 getSystemVersion()
{
    quint32 major = 0;
    quint32 minor = 0;
    getSystemVersionMajor(&major, &minor, nullptr);
    // The minor part is padded to two digits so that joining the texts equals the arithmetic: 15
    // and 0 give "15" and "00", hence 1500.
    return QStringLiteral("%1%2").arg(major).arg(minor, 2, 10, QLatin1Char('0')).toInt();
}

quint32 getMinorVersion()
{
    quint32 minor = 0;
    getSystemVersionMajor(nullptr, &minor, nullptr);
    return minor;
}

AttributedString getOpenString(const QString& text)
{
    AttributedString result;
    result.string = text;
    result.addRun(0, text.size(), getColor(89, 143, 255, 1), Typefaces::light(12));
    return result;
}

} // namespace PublicUtilities
