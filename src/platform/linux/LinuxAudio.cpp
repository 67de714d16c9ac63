/*
 * Controls the sound server's output by running pactl and parsing its text. Queries and changes
 * each start a short-lived process through the pactl helper, while watchChanges keeps one `pactl
 * subscribe` running for as long as the returned object lives. Device numbers come from
 * defaultOutputDevice and are turned back into sink indexes by sinkIndex just before a command. No
 * state is kept between calls, so a device number may outlive its sink, in which case pactl's
 * failure is returned.
 */
#include "platform/linux/LinuxAudio.h"

#include "base/Logging.h"
#include "base/runner/Runner.h"

#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double kVolumeNorm = 65536.0;

// Undoes the plus one of defaultOutputDevice: device 1 is sink "0". Device 0 must be rejected
// beforehand, as it would wrap to 4294967295.
QString sinkIndex(quint32 device)
{
    return QString::number(device - 1);
}

// Holds `pactl subscribe` and ends it with the watch.
class ServerEvents : public QObject {
public:
    ServerEvents() : process(new QProcess(this)) {}
    ~ServerEvents() override
    {
        // Disconnected first, because kill and the wait can emit signals whose handlers would call
        // back into an owner that is going away.
        process->disconnect(this);
        process->kill();
        // Gives the killed process up to a second to be reaped before the QProcess is destroyed as
        // a child of this object.
        process->waitForFinished(1000);
    }

    QProcess* process;
};

} // namespace

ResultOf<QByteArray> LinuxAudio::pactl(const QStringList& arguments)
{
    RunOptions options;
    options.environment << QStringLiteral("LC_ALL=C");
    options.timeoutMs = 5'000;
    const CommandResult result = RunCommand(QStringLiteral("pactl"), arguments, options);
    const QString command = QStringLiteral("pactl ") + arguments.join(QLatin1Char(' '));
    // The specific causes are tested first, so the message names a missing tool or a timeout
    // rather than an exit code.
    if (!result.started)
        return Result::failure(QStringLiteral("pactl could not be started")).warnIfFailed(lcPlatform(), "Audio");
    if (result.timedOut)
        return Result::failure(command + QStringLiteral(" timed out")).warnIfFailed(lcPlatform(), "Audio");
    if (!result.succeeded())
        return Result::failure(command + QStringLiteral(" failed: ") + QString::fromUtf8(result.errorOutput).trimmed(), result.exitCode)
            .warnIfFailed(lcPlatform(), "Audio");
    return result.output;
}

ResultOf<quint32> LinuxAudio::defaultOutputDevice()
{
    const ResultOf<QByteArray> name = pactl({QStringLiteral("get-default-sink")});
    if (!name)
        return name;
    // The trailing newline has to go, or the name would equal no field of the list below.
    const QByteArray wanted = name.value().trimmed();
    if (wanted.isEmpty())
        return Result::failure(QStringLiteral("The sound server has no default sink"));
    const ResultOf<QByteArray> sinks = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    if (!sinks)
        return sinks;
    // "<index>\t<name>\t<driver>\t<format>\t<state>"
    for (const QByteArray& line : sinks.value().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // The size test also skips the empty piece that split leaves after the last newline.
        if (fields.size() < 2 || fields[1] != wanted)
            continue;
        bool ok = false;
        const quint32 index = fields[0].toUInt(&ok);
        // The largest index is refused because adding one would wrap to 0, which means "no
        // device".
        if (ok && index < 0xFFFFFFFFu)
            return index + 1;
    }
    return Result::failure(QStringLiteral("The default sink %1 is not listed").arg(QString::fromUtf8(wanted)));
}

// Null when there is no "Volume:" or no channel after it. Channels at 32768 and 16384 give 0.5,
// the louder one; an amplified sink at 98304 gives 1.5, so the result is not capped at 1.
std::optional<float> LinuxAudio::parseVolume(const QByteArray& output)
{
    // "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..."
    static const QRegularExpression channel(QStringLiteral(":\\s*(\\d+)\\s*/"));
    const QString text = QString::fromUtf8(output);
    const qsizetype start = text.indexOf(QLatin1String("Volume:"));
    if (start < 0)
        return std::nullopt;
    // Cut at the line's end so that text on later lines cannot be taken for a channel.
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

ResultOf<float> LinuxAudio::volume(quint32 device)
{
    if (device == 0)
        return Result::failure(QStringLiteral("No device"));
    const ResultOf<QByteArray> output = pactl({QStringLiteral("get-sink-volume"), sinkIndex(device)});
    if (!output)
        return output;
    if (const std::optional<float> volume = parseVolume(output.value()))
        return *volume;
    return Result::failure(QStringLiteral("pactl gave no volume"));
}

ResultOf<bool> LinuxAudio::muted(quint32 device)
{
    if (device == 0)
        return Result::failure(QStringLiteral("No device"));
    const ResultOf<QByteArray> output = pactl({QStringLiteral("get-sink-mute"), sinkIndex(device)});
    if (!output)
        return output;
    // "Mute: yes"
    const QByteArray answer = output.value().trimmed();
    // The exact comparison relies on the C locale set in pactl; a translated answer would match
    // neither text.
    if (answer == "Mute: yes")
        return true;
    if (answer == "Mute: no")
        return false;
    return Result::failure(QStringLiteral("pactl gave no mute state"));
}

Audio::Support LinuxAudio::volumeSupport(quint32 device)
{
    // Answered without asking the server, so a number whose sink has gone still counts as
    // settable.
    return device == 0 ? Support::Missing : Support::Settable;
}

Result LinuxAudio::setVolume(quint32 device, float volume)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (device == 0 || !(volume >= 0.0f && volume <= 1.0f))
        return Result::failure(QStringLiteral("No device or a volume out of range"));
    // 0.5 becomes 32768 and 1.0 becomes 65536, the inverse of parseVolume.
    const qint64 raw = qint64(std::lround(double(volume) * kVolumeNorm));
    return pactl({QStringLiteral("set-sink-volume"), sinkIndex(device), QString::number(raw)});
}

Audio::Support LinuxAudio::muteSupport(quint32 device)
{
    return device == 0 ? Support::Missing : Support::Settable;
}

// The caller keeps the returned object for as long as it wants events; destroying it ends the
// process. It is returned even if pactl cannot start, and then changed is not called.
std::unique_ptr<QObject> LinuxAudio::watchChanges(std::function<void()> changed)
{
    auto watch = std::make_unique<ServerEvents>();
    QProcess* process = watch->process;
    // It runs as long as the slider is shown, so it must not outlive us.
    endWithStarter(*process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The watch is the context object, so the connection ends with it.
    QObject::connect(process, &QProcess::readyReadStandardOutput, watch.get(), [process, changed = std::move(changed)] {
        bool touched = false;
        // A line that has arrived in part stays buffered until its rest comes.
        while (process->canReadLine()) {
            // "Event 'change' on sink #0"; the server's events name a new
            // default sink.
            const QByteArray line = process->readLine();
            // The space before "#" keeps out "on sink-input #5", which concerns one program's
            // stream. Several events read together lead to a single call of changed.
            touched = touched || line.contains(" on sink #") || line.contains(" on server");
        }
        if (touched)
            changed();
    });
    QObject::connect(process, &QProcess::errorOccurred, watch.get(), [](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            qCWarning(lcPlatform, "Audio: pactl subscribe could not be started; outside volume changes are not followed");
    });
    // Started after the handlers are connected, so that a failure to start is reported.
    process->start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
    return watch;
}

Result LinuxAudio::setMute(quint32 device, bool mute)
{
    if (device == 0)
        return Result::failure(QStringLiteral("No device"));
    return pactl({QStringLiteral("set-sink-mute"), sinkIndex(device), mute ? QStringLiteral("1") : QStringLiteral("0")});
}
