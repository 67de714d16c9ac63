// The cleanup scanner against du on one generated tree, and moving files
// to the Trash against gio. The tree is made once under the build folder;
// the Trash is a temporary one (XDG_DATA_HOME), never the user's.
#include "cleanup/Controller.h"
#include "cleanup/DownloadViewController.h"
#include "cleanup/EumeRoot.h"
#include "platform/Platform.h"
#include "platform/Trash.h"
#include "base/runner/Runner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// 500 folders of 10 folders of 99 files: 500,500 entries.
constexpr int kTop = 500;
constexpr int kMiddle = 10;
constexpr int kFiles = 99;
constexpr int kTrashFiles = 10'000;

QString treePath()
{
    return QStringLiteral(ZELVORN_BENCH_DATA) + QStringLiteral("/tree");
}

// Fills root once: a folder that an earlier run made whole (the marker
// beside it says so) is kept as it is.
void makeOnce(const QString& root, const std::function<void()>& fill)
{
    const QString done = root + QStringLiteral(".done");
    if (QFile::exists(done))
        return;
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    fill();
    QFile(done).open(QIODevice::WriteOnly);
}

// Sparse: a logical length without the disk space.
void sparseFile(int folder, const QByteArray& name, off_t length)
{
    const int fd = ::openat(folder, name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0 && ftruncate(fd, length) == 0)
        ::close(fd);
}

void makeTree()
{
    makeOnce(treePath(), [] {
        for (int t = 0; t < kTop; ++t) {
            for (int m = 0; m < kMiddle; ++m) {
                const QString path = QStringLiteral("%1/t%2/m%3").arg(treePath()).arg(t).arg(m);
                QDir().mkpath(path);
                const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                for (int f = 0; f < kFiles && folder >= 0; ++f)
                    sparseFile(folder, "file-" + QByteArray::number(f) + ".bin", 1000 + f * 37 + t);
                if (folder >= 0)
                    ::close(folder);
            }
        }
    });
}

// Both sides are timed on a warm tree: one untimed walk first, so the first
// of them to run does not pay for reading the disk.
void makeWarmTree()
{
    static bool warm = false;
    makeTree();
    if (!warm)
        RunCommand(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("--apparent-size"), QStringLiteral("-b"), treePath()});
    warm = true;
}

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * sysconf(_SC_PAGESIZE) : 0;
}

qint64 countNodes(const FileNodeList& list)
{
    qint64 n = list.size();
    for (const auto& node : list)
        n += countNodes(node->children());
    return n;
}

void ScanTree(benchmark::State& state)
{
    makeWarmTree();
    double bytesPerNode = 0;
    qint64 worstStallMs = 0;
    qint64 nodes = 0;
    for (auto _ : state) {
        const long before = residentBytes();
        FileTree tree;
        EumeRoot scan;
        QEventLoop loop;
        QObject::connect(&scan, &EumeRoot::finished, &loop, &QEventLoop::quit);
        // A probe on the main thread: the longest gap between its ticks is
        // the longest time the window could not answer.
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        qint64 stall = 0;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.restart() - 2);
        });
        sinceTick.start();
        probe.start(2);
        scan.eumeAllRootFileNodeWithRootArr(&tree, QFile::encodeName(treePath()));
        loop.exec();
        probe.stop();
        nodes = countNodes(tree.roots());
        // Freed memory is reused on later rounds; the first one counts.
        bytesPerNode = std::max(bytesPerNode, double(residentBytes() - before) / double(nodes));
        worstStallMs = std::max(worstStallMs, stall);
        // Letting go of the tree is not part of the scan.
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(nodes);
    state.counters["rss_bytes_per_node"] = bytesPerNode;
    state.counters["max_main_stall_ms"] = double(worstStallMs);
}
BENCHMARK(ScanTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One folder of a million files, the shape that breaks tree views.
constexpr int kFlatFiles = 1'000'000;

QString flatPath()
{
    return QStringLiteral(ZELVORN_BENCH_DATA) + QStringLiteral("/flat");
}

void makeFlatFolder()
{
    makeOnce(flatPath(), [] {
        const int folder = ::open(QFile::encodeName(flatPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < kFlatFiles && folder >= 0; ++i)
            sparseFile(folder, "file-" + QByteArray::number(i) + ".bin", i % 5000);
        if (folder >= 0)
            ::close(folder);
        RunCommand(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("--apparent-size"), QStringLiteral("-b"), flatPath()});
    });
}

// The Downloads dialog scanning the flat folder: the longest time its
// window could not answer, while the tree fills and after.
void WindowFlatFolder(benchmark::State& state)
{
    makeFlatFolder();
    qint64 worstStallMs = 0;
    for (auto _ : state) {
        Controller controller;
        DownloadViewController dialog(controller);
        dialog.show();
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        qint64 stall = 0;
        QObject::connect(&probe, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart() - 2); });
        QEventLoop loop;
        QObject::connect(&controller, &Controller::scanFinished, &loop, &QEventLoop::quit);
        sinceTick.start();
        probe.start(2);
        dialog.doScanWithPath(flatPath());
        loop.exec();
        // A few rounds of the window after the end, as a person scrolls.
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        probe.stop();
        worstStallMs = std::max(worstStallMs, stall);
        state.PauseTiming();
        dialog.closeWindow();
        state.ResumeTiming();
    }
    state.counters["max_main_stall_ms"] = double(worstStallMs);
}
BENCHMARK(WindowFlatFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void DuTree(benchmark::State& state)
{
    makeWarmTree();
    for (auto _ : state) {
        const CommandResult du = RunCommand(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("--apparent-size"), QStringLiteral("-b"), treePath()});
        if (!du.succeeded())
            state.SkipWithError("du failed");
    }
}
BENCHMARK(DuTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

QStringList makeTrashFiles(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < kTrashFiles; ++i) {
        paths << folder + QStringLiteral("/item-%1").arg(i);
        QFile(paths.last()).open(QIODevice::WriteOnly);
    }
    return paths;
}

void TrashFiles(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work(QStringLiteral(ZELVORN_BENCH_DATA) + QStringLiteral("/trash-XXXXXX"));
        const QStringList paths = makeTrashFiles(work.path() + QStringLiteral("/files"));
        state.ResumeTiming();
        for (const QString& path : paths) {
            if (!Controller::trashPath(QFile::encodeName(path)))
                state.SkipWithError("moving to the Trash failed");
        }
        state.PauseTiming();
        QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash")).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(TrashFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void GioTrashFiles(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work(QStringLiteral(ZELVORN_BENCH_DATA) + QStringLiteral("/trash-XXXXXX"));
        makeTrashFiles(work.path() + QStringLiteral("/files"));
        state.ResumeTiming();
        // One gio for all files, as a user would type it.
        const CommandResult gio = RunCommand(QStringLiteral("/bin/sh"),
                                             {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec gio trash -- *"), QStringLiteral("sh"),
                                              work.path() + QStringLiteral("/files")});
        if (!gio.succeeded())
            state.SkipWithError("gio trash failed");
        state.PauseTiming();
        QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash")).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(GioTrashFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // A Trash of our own before anything reads the data folder.
    QDir().mkpath(QStringLiteral(ZELVORN_BENCH_DATA) + QStringLiteral("/data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(QStringLiteral(ZELVORN_BENCH_DATA) + QStringLiteral("/data")));
    // The dialog needs widgets (offscreen, as ./dev bench runs it).
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
