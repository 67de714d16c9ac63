// The startup items' refresh over 40 autostart entries (the work done off
// the main thread) and the About view's reading of this machine.
#include "launchers/AboutThisMac.h"
#include "platform/Platform.h"
#include "startup/StartupItems.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times a scan of generated autostart entries and a read of the machine's facts. The first
// benchmark writes its entries under a temporary root, points the XDG variables there and reloads
// the platform, all before the timed loop, so only the scan is measured. The second needs no files
// of its own and reads the real machine.
void writeFile(const QString& path, const QByteArray& contents)
{
    // QFile does not create missing folders, so the parent path has to exist before the open.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

// 30 user entries (programs on PATH, missing programs, opened files) and 10
// of the machine's, 5 of them masked by the user.
void writeAutostart(const QString& root)
{
    const QString user = root + QStringLiteral("/config/autostart/");
    const QString system = root + QStringLiteral("/xdg/autostart/");
    for (int i = 0; i < 30; ++i) {
        QByteArray exec;
        // Splits the 30 entries evenly, ten to each form of command: i = 0 runs sh, i = 1 names a
        // missing program, i = 2 opens a document.
        switch (i % 3) {
        case 0: exec = "sh -c 'sleep 1' " + QByteArray::number(i); break;
        case 1: exec = "missing-program-" + QByteArray::number(i) + " --flag %U"; break;
        // The path contains a space, as in "file 2.txt", so the quotes are needed to keep it a
        // single argument.
        default: exec = "xdg-open \"" + root.toUtf8() + "/docs/file " + QByteArray::number(i) + ".txt\""; break;
        }
        writeFile(user + QStringLiteral("user-%1.desktop").arg(i),
                  "[Desktop Entry]\nType=Application\nName=User " + QByteArray::number(i) + "\nName[zh_CN]=用户 " + QByteArray::number(i)
                      + "\nIcon=application-x-executable\nExec=" + exec + "\nOnlyShowIn=GNOME;KDE;\n");
    }
    for (int i = 0; i < 10; ++i) {
        writeFile(system + QStringLiteral("system-%1.desktop").arg(i),
                  "[Desktop Entry]\nType=Application\nName=System " + QByteArray::number(i) + "\nExec=/usr/bin/env true " + QByteArray::number(i)
                      + "\nTryExec=true\nX-GNOME-Autostart-Phase=Applications\n");
        // Holds for 0, 2, 4, 6 and 8. Under the autostart rules a user file overrides the system
        // file of the same name, and Hidden=true then turns that entry off.
        if (i % 2 == 0)
            writeFile(user + QStringLiteral("system-%1.desktop").arg(i), "[Desktop Entry]\nType=Application\nHidden=true\n");
    }
}

void StartupItemsRefresh40(benchmark::State& state)
{
    QTemporaryDir root;
    writeAutostart(root.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("xdg"))));
    // Matches the GNOME in the user entries' OnlyShowIn, which would otherwise rule them out for
    // this desktop.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    Platform::reload();
    for (auto _ : state) {
        const ResultOf<LoginStartItems> rows = StartupItems::scan();
        // The result is tested for success first, so value() is not reached on a failed scan.
        if (!rows.ok() || rows.value().isEmpty())
            state.SkipWithError("no rows");
        benchmark::DoNotOptimize(rows.value().size());
    }
}
BENCHMARK(StartupItemsRefresh40)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void AboutFacts(benchmark::State& state)
{
    Platform::reload();
    for (auto _ : state) {
        const MachineFacts facts = AboutThisMac::readFacts();
        benchmark::DoNotOptimize(facts.memoryBytes);
    }
}
BENCHMARK(AboutFacts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
