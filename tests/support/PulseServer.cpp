#include "support/PulseServer.h"

#include "support/Sandbox.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

PulseServer::PulseServer(Sandbox& sandbox)
{
    // The Sandbox gives a private HOME and XDG_RUNTIME_DIR (mode 0700), which
    // is all a per-user daemon needs. As root, pulseaudio only warns that it is
    // not meant to run as root unless --system; --system=no keeps it a private
    // per-user server in that runtime folder.
    // Named outright, so that no client (ours or pactl) falls back to the
    // machine's own server, even once this one has stopped.
    sandbox.setEnv("PULSE_SERVER", QStringLiteral("unix:") + sandbox.runtimeDir() + QStringLiteral("/pulse/native"));
    const QString script = sandbox.writeFile(QStringLiteral("pulse/test.pa"),
                                             "load-module module-native-protocol-unix\n"
                                             "load-module module-null-sink sink_name=zelvorn_test\n"
                                             "set-default-sink zelvorn_test\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No session bus for the daemon: it would announce itself there.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/zelvorn-no-bus"));
    daemon_.setProcessEnvironment(env);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm"),
                   QStringLiteral("--system=no"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                   QStringLiteral("-F"), script});
    if (!daemon_.waitForStarted(5000))
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15'000 && daemon_.state() == QProcess::Running) {
        QProcess probe;
        QProcessEnvironment probeEnv = QProcessEnvironment::systemEnvironment();
        probeEnv.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        probe.setProcessEnvironment(probeEnv);
        probe.start(QStringLiteral("pactl"), {QStringLiteral("get-default-sink")});
        if (probe.waitForFinished(5000) && probe.exitCode() == 0 && probe.readAllStandardOutput().trimmed() == kSink.toUtf8()) {
            running_ = true;
            return;
        }
        QThread::msleep(50);
    }
}

PulseServer::~PulseServer()
{
    stop();
}

void PulseServer::stop()
{
    running_ = false;
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000))
        daemon_.kill();
    daemon_.waitForFinished(2000);
}

QByteArray PulseServer::pactl(const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished(10'000);
    return process.readAllStandardOutput();
}

qint64 PulseServer::rawVolume() const
{
    static const QRegularExpression first(QStringLiteral("Volume: [^:]+:\\s*(\\d+)"));
    const auto match = first.match(QString::fromUtf8(pactl({QStringLiteral("get-sink-volume"), kSink})));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

bool PulseServer::muted() const
{
    return pactl({QStringLiteral("get-sink-mute"), kSink}).trimmed() == "Mute: yes";
}

void PulseServer::setRawVolume(qint64 raw)
{
    pactl({QStringLiteral("set-sink-volume"), kSink, QString::number(raw)});
}

void PulseServer::setMuted(bool muted)
{
    pactl({QStringLiteral("set-sink-mute"), kSink, muted ? QStringLiteral("1") : QStringLiteral("0")});
}
