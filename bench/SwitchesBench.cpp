// The status panel's probe set, in the order its grid is built: desktop
// icons, Dock, hidden files, do not disturb, dark appearance, night shift;
// and both grids built whole, probes and widgets. Linux profile, gsettings
// on a key file in a temporary home, a mocked GNOME Shell on the session bus.
#include "platform/Platform.h"
#include "base/settings/SettingsStore.h"
#include "switches/HightActionVC.h"
#include "switches/HightActionViewController.h"
#include "switches/SwitchEngine.h"
#include "ui/SwitchButton.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A GNOME desktop of the benchmark's own: the settings on a key file in a
// temporary home, and a GNOME Shell (python-dbusmock on the session bus)
// that runs the desktop-icons and Dock extensions.
class Desktop {
public:
    Desktop() { ready_ = prepareSettings() && startShell(); }
    ~Desktop()
    {
        shell_.kill();
        shell_.waitForFinished(3000);
    }

    bool ready() const { return ready_; }

private:
    bool prepareSettings()
    {
        const QString schemas = home_.filePath(QStringLiteral("schemas"));
        QDir().mkpath(schemas);
        const QDir fixtures(QStringLiteral(ZELVORN_SCHEMA_FIXTURES));
        for (const QString& file : fixtures.entryList({QStringLiteral("*.gschema.xml")}, QDir::Files))
            QFile::copy(fixtures.filePath(file), schemas + QLatin1Char('/') + file);
        QProcess compile;
        compile.start(QStringLiteral("glib-compile-schemas"), {schemas});
        if (!compile.waitForFinished(30'000) || compile.exitCode() != 0)
            return false;
        qputenv("ZELVORN_PLATFORM", "linux");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
        qputenv("XDG_DATA_DIRS", home_.filePath(QStringLiteral("no-system-data")).toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        Platform::reload();
        SettingsStore::seedFromBundle();
        return true;
    }

    bool startShell()
    {
        const QString name = QStringLiteral("org.gnome.Shell");
        const QString path = QStringLiteral("/org/gnome/Shell");
        shell_.setStandardOutputFile(QProcess::nullDevice());
        shell_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"), name, path,
                                                          QStringLiteral("org.gnome.Shell.Extensions")});
        QDBusConnection bus = QDBusConnection::sessionBus();
        for (int i = 0; i < 100 && !(bus.interface() && bus.interface()->isServiceRegistered(name)); ++i)
            QThread::msleep(100);
        QDBusMessage add = QDBusMessage::createMethodCall(name, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        // Every extension asked about runs (GNOME 45's ACTIVE).
        add.setArguments({QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"), QStringLiteral("s"), QStringLiteral("a{sv}"),
                          QStringLiteral("ret = dbus.Dictionary({'state': dbus.Double(1)}, signature='sv')")});
        return bus.call(add, QDBus::Block, 10'000).type() == QDBusMessage::ReplyMessage;
    }

    QTemporaryDir home_;
    QProcess shell_;
    bool ready_ = false;
};

const QList<SwitchKind> kStatusPanelOrder{SwitchKind::DesktopIcons, SwitchKind::DockAutohide, SwitchKind::HiddenFiles,
                                          SwitchKind::DoNotDisturb, SwitchKind::DarkMode,     SwitchKind::NightShift};

void check(benchmark::State& state, const QList<SwitchState>& probed)
{
    for (const SwitchState& one : probed) {
        if (!one.available)
            state.SkipWithError("a probe found no setting");
    }
    benchmark::DoNotOptimize(probed);
}

// What the panel calls: the probes side by side.
void StatusPanelProbes(benchmark::State& state)
{
    Desktop desktop;
    if (!desktop.ready()) {
        state.SkipWithError("could not prepare the desktop");
        return;
    }
    for (auto _ : state)
        check(state, SwitchEngine::readAll(kStatusPanelOrder));
}
BENCHMARK(StatusPanelProbes)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

// For comparison: the same probes one after another.
void StatusPanelProbesInTurn(benchmark::State& state)
{
    Desktop desktop;
    if (!desktop.ready()) {
        state.SkipWithError("could not prepare the desktop");
        return;
    }
    for (auto _ : state) {
        QList<SwitchState> probed;
        for (SwitchKind kind : kStatusPanelOrder)
            probed << SwitchEngine::read(kind);
        check(state, probed);
    }
}
BENCHMARK(StatusPanelProbesInTurn)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

// A grid is built at once and filled as its probes answer on the switches
// queue: the time until the last answer is shown.
template <class Grid>
void buildAndFill(benchmark::State& state)
{
    Grid grid;
    while (grid.isBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    benchmark::DoNotOptimize(grid.showsOn(1));
    if (!grid.button(1)->isEnabled())
        state.SkipWithError("the desktop-icons probe found no setting");
}

// Each opening of the tray panel builds its grid anew.
void StatusPanelGrid(benchmark::State& state)
{
    Desktop desktop;
    if (!desktop.ready()) {
        state.SkipWithError("could not prepare the desktop");
        return;
    }
    for (auto _ : state)
        buildAndFill<HightActionViewController>(state);
}
BENCHMARK(StatusPanelGrid)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

void MainWindowGrid(benchmark::State& state)
{
    Desktop desktop;
    if (!desktop.ready()) {
        state.SkipWithError("could not prepare the desktop");
        return;
    }
    for (auto _ : state)
        buildAndFill<HightActionVC>(state);
}
BENCHMARK(MainWindowGrid)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
