// How long the window's thread stops answering while a person uses the tray
// panel on a desktop whose tools are slow: every platform tool the panel
// reaches (gsettings, pactl, the settings tool, xdg-screensaver) sleeps 2 s
// before answering, and logind's SetBrightness and Suspend take 2 s on a
// private system bus. A 5 ms timer ticks on the main thread; the longest gap
// between two ticks is the longest stall ("max_stall_ms"), also given for
// each phase: opening the panel, a click on each switch, dragging the volume
// and the brightness slider, sleep and the settings. Also: start-up to the
// main window with the same slow tools.
#include "platform/Platform.h"
#include "app/AppDelegate.h"
#include "base/Dispatch.h"
#include "base/settings/SettingsStore.h"
#include "statuspanel/LightVC.h"
#include "statuspanel/SonderVC.h"
#include "statuspanel/StatusBarView.h"
#include "statuspanel/StatusView.h"
#include "switches/HightActionViewController.h"
#include "ui/ConfirmViewController.h"
#include "ui/SwitchButton.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int kSlowSeconds = 2;

void writeTool(const QString& path, const QByteArray& script)
{
    QFile tool(path);
    if (tool.open(QIODevice::WriteOnly)) {
        tool.write(script);
        tool.close();
        tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// logind on a bus of our own, standing in for the system bus: a session whose
// SetBrightness, and a Suspend, take their time.
class SlowLogind {
public:
    explicit SlowLogind(const QTemporaryDir& home)
    {
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!bus_.waitForReadyRead(10'000))
            return;
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(environment);
        mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock_.setStandardOutputFile(QProcess::nullDevice());
        mock_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                                         QStringLiteral("--template"), QStringLiteral("logind")});
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("stall-bench-system"));
        for (int i = 0; i < 100 && !ready(bus); ++i)
            QThread::msleep(100);
        call(bus, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
             {QStringLiteral("auto"), QStringLiteral("seat0"), uint(::getuid()), QStringLiteral("bench"), true});
        const QString pause = QStringLiteral("import time; time.sleep(%1)").arg(kSlowSeconds);
        call(bus, QStringLiteral("/org/freedesktop/login1/session/auto"), QStringLiteral("AddMethod"),
             {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(), pause});
        call(bus, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddMethod"),
             {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Suspend"), QStringLiteral("b"), QString(), pause});
        const QString backlight = home.filePath(QStringLiteral("sys/class/backlight/bench_backlight"));
        QDir().mkpath(backlight);
        for (const auto& [file, value] : {std::pair("max_brightness", "100\n"), std::pair("brightness", "50\n")}) {
            QFile level(backlight + QLatin1Char('/') + QLatin1String(file));
            if (level.open(QIODevice::WriteOnly))
                level.write(value);
        }
        qputenv("ZELVORN_SYS_ROOT", home.filePath(QStringLiteral("sys")).toUtf8());
    }

    ~SlowLogind()
    {
        mock_.kill();
        mock_.waitForFinished(3000);
        bus_.kill();
        bus_.waitForFinished(3000);
    }

private:
    static bool ready(QDBusConnection& bus)
    {
        return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));
    }

    static void call(QDBusConnection& bus, const QString& path, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        bus.call(message, QDBus::Block, 10'000);
    }

    QProcess bus_;
    QProcess mock_;
    QString address_;
};

// A home of its own with every tool the panel reaches made slow.
struct SlowDesktop {
    SlowDesktop()
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(name, home.path().toUtf8());
        QDir(home.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
        const QString bin = home.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QByteArray slow = QByteArray("#!/bin/sh\nsleep ") + QByteArray::number(kSlowSeconds) + "\nexit 1\n";
        for (const char* tool : {"gsettings", "pactl", "gnome-control-center", "xdg-screensaver"})
            writeTool(bin + QLatin1Char('/') + QLatin1String(tool), slow);
        qputenv("PATH", (bin + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        qputenv("ZELVORN_PLATFORM", "linux");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        Platform::reload();
        SettingsStore::seedFromBundle();
        SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    }

    QTemporaryDir home;
    SlowLogind logind{home};
};

// Ticks on the main thread and keeps the longest gap between ticks.
class StallProbe {
public:
    StallProbe()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        last_ = 0;
        timer_.start();
    }

    // Lets the event loop run for a while, ticking.
    void pump(int msecs)
    {
        QEventLoop loop;
        QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
        loop.exec();
    }

    double maxStallMs() const { return double(maxGap_) / 1e6; }
    // The longest stall since the last phase ended.
    double endPhase()
    {
        pump(20);
        const double phase = double(phaseGap_) / 1e6;
        phaseGap_ = 0;
        return phase;
    }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        maxGap_ = std::max(maxGap_, now - last_);
        phaseGap_ = std::max(phaseGap_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 maxGap_ = 0;
    qint64 phaseGap_ = 0;
};

void drag(StallProbe& probe, const std::function<void(double)>& moveTo)
{
    // Across the range and back, a move every 20 ms as a hand drags.
    for (int step = 0; step <= 40; ++step) {
        moveTo(step <= 20 ? step / 20.0 : (40 - step) / 20.0);
        probe.pump(20);
    }
}

void TrayPanelWithSlowTools(benchmark::State& state)
{
    SlowDesktop desktop;
    for (auto _ : state) {
        StatusBarView item(false);
        StallProbe probe;
        probe.pump(50);
        probe.endPhase();
        {
            // The switch grid alone, as the panel builds it: until its probes
            // leave the window's thread this is most of the opening's stall.
            HightActionViewController grid;
            probe.pump(50);
        }
        state.counters["switch_grid_ms"] = probe.endPhase();
        item.mouseDown();
        item.mouseInWindow(true);
        probe.pump(100);
        state.counters["open_ms"] = probe.endPhase();
        StatusView* view = item.statusView();
        if (!view || !view->switchGrid()) {
            state.SkipWithError("no panel");
            break;
        }
        for (int number = 1; number <= 8; ++number) {
            if (SwitchButton* button = view->switchGrid()->button(number))
                button->click();
            probe.pump(50);
        }
        state.counters["switches_ms"] = probe.endPhase();
        view->sonderButtonAction();
        probe.pump(50);
        drag(probe, [view](double value) {
            if (SonderVC* sound = view->sonderVC())
                sound->changeSound(value);
        });
        state.counters["volume_ms"] = probe.endPhase();
        view->lightButtonAction();
        probe.pump(50);
        drag(probe, [view](double value) {
            if (LightVC* light = view->lightVC())
                light->changeLight(value);
        });
        state.counters["brightness_ms"] = probe.endPhase();
        // Agreed at once: the question is the window's own, not a wait.
        view->setPowerQuestion([](ConfirmViewController&) { return true; });
        view->sleepButtonAction();
        view->openSetButtonAction();
        probe.pump(200);
        state.counters["actions_ms"] = probe.endPhase();
        state.counters["max_stall_ms"] = probe.maxStallMs();
        item.cleanWindow();
    }
}
BENCHMARK(TrayPanelWithSlowTools)->Unit(benchmark::kMillisecond)->Iterations(1);

void StartupToMainWindowWithSlowTools(benchmark::State& state)
{
    SlowDesktop desktop;
    AppDelegate::Options options;
    options.trayAvailable = false;
    for (auto _ : state) {
        AppDelegate delegate(options);
        const bool launched = delegate.applicationDidFinishLaunching();
        QCoreApplication::processEvents();
        if (!launched || !delegate.mainAttachedWindow() || !delegate.mainAttachedWindow()->isVisible())
            state.SkipWithError("main window not shown");
    }
}
BENCHMARK(StartupToMainWindowWithSlowTools)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Slow writes still queued end with the process, not before it.
    Dispatch::finishBackgroundWork();
    return 0;
}
