#include "platform/linux/LinuxAudio.h"

#include "shell/Logging.h"
#include "shell/runner/Runner.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double kVolumeNorm = 65536.0;

QString sinkIndex(quint32 device)
{
    return QString::number(device - 1);
}

} // namespace

CommandResult LinuxAudio::pactl(const QStringList& arguments)
{
    RunOptions options;
    options.environment << QStringLiteral("LC_ALL=C");
    options.timeoutMs = 5'000;
    const CommandResult result = RunCommand(QStringLiteral("pactl"), arguments, options);
    if (!result.started)
        qCDebug(lcPlatform) << "pactl could not be started";
    else if (!result.succeeded())
        qCDebug(lcPlatform).noquote() << "pactl" << arguments.join(QLatin1Char(' ')) << "failed:" << QString::fromUtf8(result.errorOutput).trimmed();
    return result;
}

std::optional<quint32> LinuxAudio::defaultOutputDevice()
{
    const CommandResult name = pactl({QStringLiteral("get-default-sink")});
    if (!name.succeeded())
        return std::nullopt;
    const QByteArray wanted = name.output.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    const CommandResult sinks = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    if (!sinks.succeeded())
        return std::nullopt;
    // "<index>\t<name>\t<driver>\t<format>\t<state>"
    for (const QByteArray& line : sinks.output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 2 || fields[1] != wanted)
            continue;
        bool ok = false;
        const quint32 index = fields[0].toUInt(&ok);
        if (ok && index < 0xFFFFFFFFu)
            return index + 1;
    }
    return std::nullopt;
}

std::optional<float> LinuxAudio::parseVolume(const QByteArray& output)
{
    // "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..."
    static const QRegularExpression channel(QStringLiteral(":\\s*(\\d+)\\s*/"));
    const QString text = QString::fromUtf8(output);
    const qsizetype start = text.indexOf(QLatin1String("Volume:"));
    if (start < 0)
        return std::nullopt;
    const QString line = text.mid(start, text.indexOf(QLatin1Char('\n'), start) - start);
    std::optional<quint64> loudest;
    for (auto it = channel.globalMatch(line); it.hasNext();) {
        const quint64 raw = it.next().captured(1).toULongLong();
        loudest = loudest ? std::max(*loudest, raw) : raw;
    }
    if (!loudest)
        return std::nullopt;
    return float(double(*loudest) / kVolumeNorm);
}

std::optional<float> LinuxAudio::volume(quint32 device)
{
    if (device == 0)
        return std::nullopt;
    const CommandResult result = pactl({QStringLiteral("get-sink-volume"), sinkIndex(device)});
    if (!result.succeeded())
        return std::nullopt;
    return parseVolume(result.output);
}

Audio::Support LinuxAudio::volumeSupport(quint32 device)
{
    return device == 0 ? Support::Missing : Support::Settable;
}

bool LinuxAudio::setVolume(quint32 device, float volume)
{
    if (device == 0 || !(volume >= 0.0f))
        return false;
    const qint64 raw = qint64(std::lround(double(volume) * kVolumeNorm));
    return pactl({QStringLiteral("set-sink-volume"), sinkIndex(device), QString::number(raw)}).succeeded();
}

Audio::Support LinuxAudio::muteSupport(quint32 device)
{
    return device == 0 ? Support::Missing : Support::Settable;
}

bool LinuxAudio::setMute(quint32 device, bool mute)
{
    if (device == 0)
        return false;
    return pactl({QStringLiteral("set-sink-mute"), sinkIndex(device), mute ? QStringLiteral("1") : QStringLiteral("0")}).succeeded();
}
