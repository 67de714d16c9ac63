// The disk inventory over a captured laptop (one lsblk, the fixture
// answering), and the disk manager tab placing twelve volumes.
#include "disk/DiskManagerViewController.h"
#include "disk/DiskOperations.h"
#include "platform/Platform.h"
#include "base/Dispatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Puts a script named lsblk first on PATH, so a lookup by name finds it before the system's; it
// prints the captured JSON whatever its arguments. The script lives inside home, so the caller
// keeps home alive while volumes are being listed. False means the script could not be opened,
// with the environment left untouched.
bool useLaptopLsblk(const QTemporaryDir& home)
{
    const QString bin = home.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile tool(bin + QStringLiteral("/lsblk"));
    if (!tool.open(QIODevice::WriteOnly))
        return false;
    tool.write("#!/bin/sh\nexec cat '" ZELVORN_DISK_FIXTURES "/lsblk-laptop.json'\n");
    // Closing flushes the text and ends the write access; Linux refuses to execute a file that is
    // still open for writing.
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("ZELVORN_PLATFORM", "linux");
    qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // Comes after the variables above, so that the reload happens with all of them in place.
    Platform::reload();
    return true;
}

void LinuxEnumeration(benchmark::State& state)
{
    QTemporaryDir home;
    if (!useLaptopLsblk(home)) {
        state.SkipWithError("could not install the lsblk stand-in");
        return;
    }
    for (auto _ : state) {
        const DiskOperations::Listing volumes = DiskOperations::loadVolumes(CVolumeMgr::Guard::Bypass);
        // The size is read only when the listing is ok, as the first test short-circuits.
        if (!volumes->ok() || volumes->value().size() != 2)
            state.SkipWithError("the laptop should list two volumes");
        benchmark::DoNotOptimize(volumes);
    }
}
BENCHMARK(LinuxEnumeration)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(10)->ReportAggregatesOnly(true);

void TabWithTwelveVolumes(benchmark::State& state)
{
    QTemporaryDir home;
    if (!useLaptopLsblk(home)) {
        state.SkipWithError("could not install the lsblk stand-in");
        return;
    }
    QList<VolumeRef> volumes;
    for (int i = 0; i < 12; ++i) {
        auto volume = std::make_shared<VolumeObj>();
        volume->volumeName = QStringLiteral("Volume %1").arg(i);
        // Gives sda for 0 up to sdl for 11.
        volume->volumePath = QStringLiteral("sd%1").arg(QChar(u'a' + i));
        volume->volumeMountPoint = QStringLiteral("/media/bench/%1").arg(i);
        volume->volumeTotalSizeNum = 64'000'000'000;
        volume->volumeFreeSizeNum = 12'000'000'000;
        volume->volumeFreeSize = QStringLiteral("12.00 GB");
        // The first four volumes are fixed and the other eight ejectable, so both kinds are
        // placed.
        volume->bCanEject = i >= 4;
        volumes << volume;
    }
    DiskManagerViewController view;
    for (auto _ : state) {
        view.showVolumes(volumes);
        // No event loop runs between rounds, so objects released with deleteLater would pile up;
        // this delivers their deletion within the timed round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(view.boxes().size());
    }
}
BENCHMARK(TabWithTwelveVolumes)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The boxes' type queries may still be on the disk queue.
    Dispatch::finishBackgroundWork();
    return 0;
}
