// The helpers every view calls: size texts and settings reads.
#include "base/format/Format.h"
#include "base/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void SizeText(benchmark::State& state)
{
    quint64 n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertSize2String(n));
        // Varies the size from round to round: 1, 20, 153, 1084 and so on. Past 64 bits the
        // unsigned product wraps, which is well defined.
        n = n * 7 + 13;
    }
}
BENCHMARK(SizeText);

static void SettingsRead(benchmark::State& state)
{
    QTemporaryDir home;
    // Set before the seeding, so that whatever looks up the config folder from here on gets the
    // temporary one.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    SettingsStore::seedFromBundle();
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsStore::stringValue(QStringLiteral("FontLight")));
}
BENCHMARK(SettingsRead);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
