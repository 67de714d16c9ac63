#include "platform/linux/LinuxDisplays.h"

#include "platform/Platform.h"
#include "platform/linux/Bus.h"
#include "shell/Logging.h"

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
    if (!file.open(QIODevice::ReadOnly))
        return file.error() == QFileDevice::PermissionsError ? EACCES : ENOENT;
    bool ok = false;
    level = file.read(64).trimmed().toLongLong(&ok);
    return ok && level >= 0 ? 0 : EINVAL;
}

int readLevels(const QString& dir, qint64& level, qint64& maximum)
{
    if (const int error = readLevel(dir + QStringLiteral("/max_brightness"), maximum))
        return error;
    if (maximum <= 0)
        return EINVAL;
    return readLevel(dir + QStringLiteral("/brightness"), level);
}

} // namespace

LinuxDisplays::LinuxDisplays(Platform& platform) : backlightRoot_(platform.sysRoot() + QStringLiteral("/class/backlight")) {}

int LinuxDisplays::activeDisplays(QList<quint32>& displays, int maxDisplays)
{
    const QStringList names = QDir(backlightRoot_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::lock_guard lock(mutex_);
    devices_ = names;
    displays.clear();
    for (int i = 0; i < names.size() && i < maxDisplays; ++i)
        displays.append(quint32(i + 1));
    return 0;
}

QString LinuxDisplays::deviceDir(quint32 display)
{
    std::lock_guard lock(mutex_);
    if (display == 0 || display > quint32(devices_.size()))
        return {};
    return backlightRoot_ + QLatin1Char('/') + devices_[int(display - 1)];
}

bool LinuxDisplays::hasCurrentMode(quint32 display)
{
    const QString dir = deviceDir(display);
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

int LinuxDisplays::getBrightness(quint32 display, float& brightness)
{
    const QString dir = deviceDir(display);
    if (dir.isEmpty())
        return ENODEV;
    qint64 level = 0;
    qint64 maximum = 0;
    if (const int error = readLevels(dir, level, maximum))
        return error;
    brightness = float(double(std::min(level, maximum)) / double(maximum));
    return 0;
}

int LinuxDisplays::setBrightness(quint32 display, float brightness)
{
    const QString dir = deviceDir(display);
    if (dir.isEmpty())
        return ENODEV;
    qint64 level = 0;
    qint64 maximum = 0;
    if (const int error = readLevels(dir, level, maximum))
        return error;
    const double wanted = std::clamp(double(brightness), 0.0, 1.0);
    const quint32 value = quint32(std::lround(wanted * double(maximum)));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                       QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << QFileInfo(dir).fileName() << value;
    const QDBusMessage reply = Bus::system().call(call, QDBus::Block, 10'000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcPlatform).noquote() << "SetBrightness failed:" << reply.errorName() << reply.errorMessage();
        return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ? EACCES : EIO;
    }
    return 0;
}
