// The catalogue walk of this machine, the related-files search of one
// application over a crowded home, and size measurement side by side with
// `du -sb` on the same warm tree.
#include "platform/Platform.h"
#include "base/runner/Runner.h"
#include "uninstaller/AMAppItem.h"
#include "uninstaller/AppCatalogue.h"
#include "uninstaller/AppPaths.h"
#include "uninstaller/RelatedAppFilesScanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Creates or empties the file, then sets its length without writing any data, which keeps large
// trees cheap to build. The folder must already exist; when the file can't be opened, nothing is
// created.
void touch(const QString& path, qint64 bytes = 16)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(bytes);
}

// 100,000 small files in 1,000 folders of 100, two levels deep.
const QString& bigTree()
{
    // The tree is built on the first call and stays until the process exits, when QTemporaryDir
    // removes it. Google Benchmark may call a benchmark function many times and two benchmarks
    // share these files, so a tree per call would repeat 100,000 file creations.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int a = 0; a < 10; ++a) {
            for (int b = 0; b < 100; ++b) {
                const QString folder = dir.filePath(QStringLiteral("%1/%2").arg(a).arg(b));
                QDir().mkpath(folder);
                // Sizes depend on position: folder 3/7 holds files of 307 to 406 bytes, and the
                // largest file, at a=9, b=99, f=99, has 1098.
                for (int f = 0; f < 100; ++f)
                    touch(folder + QStringLiteral("/f%1").arg(f), (a * 100 + b + f) % 4096);
            }
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

} // namespace

static void CatalogueOfThisMachine(benchmark::State& state)
{
    Platform::reload();
    // Fetched before the loop, so that only the scan is timed.
    const QStringList folders = PublicUtilities::applicationPaths();
    qsizetype found = 0;
    for (auto _ : state) {
        found = AppCatalogue::scan(folders).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["applications"] = double(found);
}
BENCHMARK(CatalogueOfThisMachine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 5,000 entries spread over the searched folders, a few of them the
// application's, weighed against 300 other installed applications; the
// search lists names only, so entries are empty files.
static void RelatedFilesOverACrowdedHome(benchmark::State& state)
{
    QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root + "/home");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_STATE_HOME", root + "/state");
    Platform::reload();
    const QStringList folders{QStringLiteral("config"), QStringLiteral("data"), QStringLiteral("cache"), QStringLiteral("state"),
                              QStringLiteral("home/.var/app"), QStringLiteral("home/Downloads")};
    for (const QString& folder : folders)
        QDir().mkpath(home.filePath(folder));
    for (int i = 0; i < 5000; ++i)
        touch(home.filePath(folders.at(i % folders.size()) + QStringLiteral("/entry-%1").arg(i)));
    touch(home.filePath(QStringLiteral("config/Bench Tool.conf")), 300);
    touch(home.filePath(QStringLiteral("cache/org.example.BenchTool")), 300);

    AMAppItem app;
    app.isApplication = true;
    app.path = home.filePath(QStringLiteral("home/Applications/BenchTool.AppImage"));
    app.termName = QStringLiteral("Bench Tool");
    app.bundleID = QStringLiteral("org.example.BenchTool");
    QList<AppItemRef> installed;
    for (int i = 0; i < 300; ++i) {
        auto other = std::make_shared<AMAppItem>();
        other->path = home.filePath(QStringLiteral("home/Applications/Other%1.AppImage").arg(i));
        other->termName = QStringLiteral("Bench Tool %1").arg(i);
        other->bundleID = QStringLiteral("org.example.Other%1").arg(i);
        installed << other;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RelatedAppFilesScanner::relatedFilesToApplicationAtPath(app, installed));
}
BENCHMARK(RelatedFilesOverACrowdedHome)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void SizeOfFileRefOf100kFiles(benchmark::State& state)
{
    const QString& tree = bigTree();
    PublicUtilities::sizeOfFileRef(tree); // warm
    for (auto _ : state)
        benchmark::DoNotOptimize(PublicUtilities::sizeOfFileRef(tree));
}
BENCHMARK(SizeOfFileRefOf100kFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

static void DuOf100kFiles(benchmark::State& state)
{
    const QString& tree = bigTree();
    RunCommand(QStringLiteral("du"), {QStringLiteral("-sb"), tree}); // warm
    for (auto _ : state) {
        const CommandResult du = RunCommand(QStringLiteral("du"), {QStringLiteral("-sb"), tree});
        if (!du.succeeded())
            state.SkipWithError("du failed");
    }
}
// du works in a child process, whose CPU time is not counted as this one's, so both size
// benchmarks are measured by wall clock. The du figure also includes starting that process.
BENCHMARK(DuOf100kFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
