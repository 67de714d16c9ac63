// The task manager's two-second refresh (CPU sample, memory, temperature)
// and its scan of the running applications, on this machine's /proc. The
// temperature is read from an emulated controller over a laptop-like hwmon
// tree, since a build machine often has no sensors.
#include "monitor/LoadFigures.h"
#include "monitor/SSCpuMonitor.h"
#include "monitor/SSMemoryMonitor.h"
#include "monitor/TemperatureReader.h"
#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "taskmanager/TaskManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

void addHwmon(const QString& sysRoot, int index, const char* chip, const QList<QPair<QByteArray, int>>& inputs)
{
    const QString dir = sysRoot + QStringLiteral("/class/hwmon/hwmon%1").arg(index);
    writeFile(dir + QStringLiteral("/name"), QByteArray(chip) + '\n');
    for (int i = 0; i < inputs.size(); ++i) {
        const QString base = dir + QStringLiteral("/temp%1_").arg(i + 1);
        writeFile(base + QStringLiteral("input"), QByteArray::number(inputs[i].second) + '\n');
        if (!inputs[i].first.isEmpty())
            writeFile(base + QStringLiteral("label"), inputs[i].first + '\n');
        writeFile(base + QStringLiteral("max"), "100000\n");
        writeFile(base + QStringLiteral("crit"), "105000\n");
    }
}

// A laptop: two ACPI zones, a package with eight cores, an NVMe drive,
// Wi-Fi and the platform hub.
void buildLaptop(const QString& sysRoot)
{
    addHwmon(sysRoot, 0, "acpitz", {{"", 42000}});
    addHwmon(sysRoot, 1, "acpitz", {{"", 45000}});
    QList<QPair<QByteArray, int>> cores{{"Package id 0", 61000}};
    for (int core = 0; core < 8; ++core)
        cores.append({"Core " + QByteArray::number(core), 55000 + core * 1000});
    addHwmon(sysRoot, 2, "coretemp", cores);
    addHwmon(sysRoot, 3, "nvme", {{"Composite", 38850}, {"Sensor 1", 38850}, {"Sensor 2", 41850}});
    addHwmon(sysRoot, 4, "iwlwifi_1", {{"", 40000}});
    addHwmon(sysRoot, 5, "pch_cannonlake", {{"", 50000}});
}

QTemporaryDir* sandbox()
{
    static QTemporaryDir dir;
    return &dir;
}

static void CpuSample(benchmark::State& state)
{
    SSCpuMonitor monitor;
    const quint32 count = monitor.getNumCPUs();
    for (auto _ : state)
        benchmark::DoNotOptimize(combinedCpuLoad(monitor.monitorCPU(), count));
    state.counters["processors"] = count;
}
BENCHMARK(CpuSample);

static void MemorySample(benchmark::State& state)
{
    SSMemoryMonitor monitor;
    SSMemoryInfo record;
    for (auto _ : state)
        benchmark::DoNotOptimize(percentText(memoryFigure(monitor, record).value_or(0.0f)));
}
BENCHMARK(MemorySample);

static void Temperature(benchmark::State& state)
{
    TemperatureReader::sensorNames();
    for (auto _ : state)
        benchmark::DoNotOptimize(temperatureText(TaskManager::cpuProximityTemperature()));
    state.counters["sensors"] = TemperatureReader::sensorNames().value_or(QStringList()).size();
}
BENCHMARK(Temperature);

// What one tick of the task manager computes.
static void Refresh(benchmark::State& state)
{
    SSCpuMonitor cpu;
    const quint32 count = cpu.getNumCPUs();
    SSMemoryMonitor memory;
    SSMemoryInfo record;
    TemperatureReader::sensorNames();
    for (auto _ : state) {
        const std::optional<float> load = combinedCpuLoad(cpu.monitorCPU(), count);
        if (load)
            benchmark::DoNotOptimize(percentText(100.0f * *load));
        benchmark::DoNotOptimize(percentText(memoryFigure(memory, record).value_or(0.0f)));
        benchmark::DoNotOptimize(temperatureText(TaskManager::cpuProximityTemperature()));
    }
}
BENCHMARK(Refresh);

static void RunningAppsScan(benchmark::State& state)
{
    RunningApps& apps = Platform::current().runningApps();
    apps.launchedApplications();
    qsizetype listed = 0;
    for (auto _ : state)
        listed = apps.launchedApplications().size();
    state.counters["processes"] = double(QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs).size());
    state.counters["listed"] = double(listed);
}
BENCHMARK(RunningAppsScan);

// The same pass with this user's processes brought to about 500 by sleeping
// children of the bench's own, which are ended afterwards.
static void RunningAppsScan500(benchmark::State& state)
{
    const auto userProcesses = [] {
        int count = 0;
        for (const QFileInfo& entry : QDir(QStringLiteral("/proc")).entryInfoList({QStringLiteral("[0-9]*")}, QDir::Dirs))
            count += entry.ownerId() == ::getuid();
        return count;
    };
    std::vector<pid_t> sleepers;
    for (int missing = 500 - userProcesses(); missing > 0; --missing) {
        char sleep[] = "sleep";
        char seconds[] = "600";
        char* argv[] = {sleep, seconds, nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) == 0)
            sleepers.push_back(pid);
    }
    // Past the moment a launcher may still move a new process into its scope.
    ::sleep(3);
    RunningApps& apps = Platform::current().runningApps();
    apps.launchedApplications();
    for (auto _ : state)
        benchmark::DoNotOptimize(apps.launchedApplications().size());
    state.counters["processes"] = double(userProcesses());
    for (const pid_t pid : sleepers) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}
BENCHMARK(RunningAppsScan500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The user defaults live in a folder of the bench's own; the sensors
    // are the emulated laptop's, /proc is the machine's.
    qputenv("XDG_CONFIG_HOME", (sandbox()->path() + QStringLiteral("/config")).toUtf8());
    const QString sysRoot = sandbox()->path() + QStringLiteral("/sys");
    buildLaptop(sysRoot);
    qputenv("ZELVORN_SYS_ROOT", sysRoot.toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
