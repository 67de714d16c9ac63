#include "platform/linux/LinuxDisplays.h"

#include "platform/Platform.h"
#include "platform/linux/Bus.h"
#include "base/Logging.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// Reads a non-negative integer file; 0 or an errno number.
int readLevel(const QString& path, qint64& level)
{
    QFile file(path);
    // Any failure to open other than a permission error is reported as ENOENT.
    if (!file.open(QIODevice::ReadOnly))
        return file.error() == QFileDevice::PermissionsError ? EACCES : ENOENT;
    bool ok = false;
    level = file.read(64).trimmed().toLongLong(&ok);
    // Text that is not a number and a negative number both give EINVAL; level has been overwritten
    // by then.
    return ok && level >= 0 ? 0 : EINVAL;
}

int readLevels(const QString& dir, qint64& level, qint64& maximum)
{
    if (const int error = readLevel(dir + QStringLiteral("/max_brightness"), maximum))
        return error;
    // A maximum of zero has to be refused here, because brightness divides by it.
    if (maximum <= 0)
        return EINVAL;
    return readLevel(dir + QStringLiteral("/brightness"), level);
}

} // namespace

LinuxDisplays::LinuxDisplays(Platform& platform) : backlightRoot_(platform.sysRoot() + QStringLiteral("/class/backlight")) {}

ResultOf<QList<quint32>> LinuxDisplays::activeDisplays(int maxDisplays)
{
    const QStringList names = QDir(backlightRoot_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::lock_guard lock(mutex_);
    // All names are kept even when maxDisplays shortens the returned list, so a number past the
    // cut still resolves.
    devices_ = names;
    QList<quint32> displays;
    for (int i = 0; i < names.size() && i < maxDisplays; ++i)
        displays.append(quint32(i + 1));
    return displays;
}

QString LinuxDisplays::deviceDir(quint32 display)
{
    std::lock_guard lock(mutex_);
    // Numbers start at 1, so 0 is never a display. The empty string tells callers that the number
    // is unknown.
    if (display == 0 || display > quint32(devices_.size()))
        return {};
    return backlightRoot_ + QLatin1Char('/') + devices_[int(display - 1)];
}

bool LinuxDisplays::hasCurrentMode(quint32 display)
{
    // The device may have gone since the last listing, so its folder is looked up on disk again.
    const QString dir = deviceDir(display);
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

ResultOf<float> LinuxDisplays::brightness(quint32 display)
{
    const QString dir = deviceDir(display);
    if (dir.isEmpty())
        return Result::failure(QStringLiteral("No such display"), ENODEV);
    qint64 level = 0;
    qint64 maximum = 0;
    if (const int error = readLevels(dir, level, maximum))
        return Result::failure(QStringLiteral("%1 cannot be read").arg(dir), error);
    // A level above the maximum counts as full: 120 of 100 gives 1.0.
    return float(double(std::min(level, maximum)) / double(maximum));
}

qint64 LinuxDisplays::rawLevel(float brightness, qint64 maximum, Floor floor)
{
    const double wanted = std::clamp(double(brightness), 0.0, 1.0);
    // Rounds to the nearest step: 0.5 of 255 is 127.5 and becomes 128.
    const qint64 level = qint64(std::lround(wanted * double(maximum)));
    if (floor == Floor::AllowOff)
        return level;
    // Many panels switch the backlight off at 0; the lowest lit level is 1,
    // or 1 % of the range on panels with a fine scale.
    const qint64 lowest = std::max<qint64>(1, (maximum + 99) / 100);
    // With a maximum of 255 the lowest is (255 + 99) / 100 = 3, so a brightness of 0 gives 3; with
    // a maximum of 7 it is 1. The inner min keeps the floor from exceeding the scale.
    return std::max(level, std::min(lowest, maximum));
}

Result LinuxDisplays::setBrightness(quint32 display, float brightness, Floor floor)
{
    const QString dir = deviceDir(display);
    if (dir.isEmpty())
        return Result::failure(QStringLiteral("No such display"), ENODEV);
    qint64 level = 0;
    qint64 maximum = 0;
    if (const int error = readLevels(dir, level, maximum))
        return Result::failure(QStringLiteral("%1 cannot be read").arg(dir), error);
    // The D-Bus argument is an unsigned 32-bit number, so a larger level is capped rather than
    // wrapped.
    const quint32 value = quint32(std::min<qint64>(rawLevel(brightness, maximum, floor), 0xFFFFFFFF));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                       QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << QFileInfo(dir).fileName() << value;
    const QDBusMessage reply = Bus::call(Bus::system(), call, 10'000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Only a refused permission is told apart; every other error reply becomes EIO.
        const int error = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ? EACCES : EIO;
        return Result::failure(QStringLiteral("SetBrightness failed: %1").arg(reply.errorMessage()), error, reply.errorName())
            .warnIfFailed(lcPlatform(), "Brightness");
    }
    return {};
}
