// The status panel's probe set, in the order its grid is built: desktop
// icons, Dock, hidden files, do not disturb, dark appearance, night shift;
// and both grids built whole, probes and widgets. Linux profile, gsettings
// on a key file in a temporary home.
#include "platform/Platform.h"
#include "shell/settings/SettingsStore.h"
#include "switches/HightActionVC.h"
#include "switches/HightActionViewController.h"
#include "switches/SwitchEngine.h"
#include "ui/SwitchButton.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

bool prepareDesktop(const QTemporaryDir& home)
{
    const QString schemas = home.filePath(QStringLiteral("schemas"));
    QDir().mkpath(schemas);
    const QDir fixtures(QStringLiteral(ZELVORN_SCHEMA_FIXTURES));
    for (const QString& file : fixtures.entryList({QStringLiteral("*.gschema.xml")}, QDir::Files))
        QFile::copy(fixtures.filePath(file), schemas + QLatin1Char('/') + file);
    QProcess compile;
    compile.start(QStringLiteral("glib-compile-schemas"), {schemas});
    if (!compile.waitForFinished(30'000) || compile.exitCode() != 0)
        return false;

    // A GNOME desktop without the desktop-icons extension: the extension
    // tool answers "not installed" and the older key decides.
    const QString bin = home.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile tool(bin + QStringLiteral("/gnome-extensions"));
    if (!tool.open(QIODevice::WriteOnly))
        return false;
    tool.write("#!/bin/sh\nexit 2\n");
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qputenv("ZELVORN_PLATFORM", "linux");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("no-system-data")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    Platform::reload();
    SettingsStore::seedFromBundle();
    return true;
}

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
    QTemporaryDir home;
    if (!prepareDesktop(home)) {
        state.SkipWithError("could not prepare the desktop settings");
        return;
    }
    for (auto _ : state)
        check(state, SwitchEngine::readAll(kStatusPanelOrder));
}
BENCHMARK(StatusPanelProbes)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

// For comparison: the same probes one after another.
void StatusPanelProbesInTurn(benchmark::State& state)
{
    QTemporaryDir home;
    if (!prepareDesktop(home)) {
        state.SkipWithError("could not prepare the desktop settings");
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
    QTemporaryDir home;
    if (!prepareDesktop(home)) {
        state.SkipWithError("could not prepare the desktop settings");
        return;
    }
    for (auto _ : state)
        buildAndFill<HightActionViewController>(state);
}
BENCHMARK(StatusPanelGrid)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

void MainWindowGrid(benchmark::State& state)
{
    QTemporaryDir home;
    if (!prepareDesktop(home)) {
        state.SkipWithError("could not prepare the desktop settings");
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
