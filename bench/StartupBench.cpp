// Start-up to the main window shown with all eight tools built (offscreen,
// no network: the first-run report is already done).
#include "platform/Platform.h"
#include "app/AppDelegate.h"
#include "base/settings/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Times building the application delegate and bringing its main window up in a throwaway home. The
// environment, platform and settings are prepared once per repetition, outside the timed loop.
// Each iteration then creates a delegate, launches it and destroys it, so teardown is part of the
// figure.
static void StartupToMainWindow(benchmark::State& state)
{
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    // The XDG rules require the runtime folder to be accessible to its owner alone, which mkdir by
    // itself does not ensure.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    Platform::reload();
    SettingsStore::seedFromBundle();
    // Written after seeding, so the seeded defaults cannot replace it.
    SettingsStore::setValue(QStringLiteral("IsFristTime"), QStringLiteral("1"));
    AppDelegate::Options options;
    options.trayAvailable = false;
    for (auto _ : state) {
        AppDelegate delegate(options);
        const bool launched = delegate.applicationDidFinishLaunching();
        // Handles events already queued by the launch before the window's visibility is checked.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(launched);
        if (!launched || !delegate.mainAttachedWindow() || !delegate.mainAttachedWindow()->isVisible())
            state.SkipWithError("main window not shown");
    }
}
BENCHMARK(StartupToMainWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
