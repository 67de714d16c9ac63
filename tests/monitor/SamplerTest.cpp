/*
 * Checks the processor and memory samplers and the functions that turn their samples into
 * percentages. Most tests write statistics files into a sandbox, read them through a monitor and
 * compare the result, usually as the text the user would see. Processor load is the difference
 * between two readings, so those tests write a first file, create the monitor, replace the file
 * and only then sample. Where no honest figure exists, the functions return an empty optional, and
 * the tests insist on that instead of a zero. The last test feeds the samplers from macOS command
 * output.
 */
#include "monitor/LoadFigures.h"
#include "monitor/SSCpuMonitor.h"
#include "monitor/SSMemoryMonitor.h"
#include "support/FakeSystem.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace {

using FakeSystem::StatLine;

// Monitors report bytes while /proc/meminfo counts in kB, so the tests write with kGiBInKb and
// compare with kGiB.
constexpr quint64 kGiB = 1024ull * 1024 * 1024;
constexpr quint64 kGiBInKb = 1024ull * 1024;

// user nice system idle iowait irq softirq steal
StatLine ticks(quint64 user, quint64 nice, quint64 system, quint64 idle, quint64 iowait = 0, quint64 irq = 0, quint64 softirq = 0,
               quint64 steal = 0)
{
    return {user, nice, system, idle, iowait, irq, softirq, steal};
}

// A missing key reads as 0, because an invalid QVariant converts to 0.
float share(const QVariantMap& processor, const char* key)
{
    return processor.value(QLatin1String(key)).toFloat();
}

// One pair of readings and what must come of it. Each list has one entry per processor, in the
// same order, so before, after and shares must be equally long.
struct CpuCase {
    const char* name;
    QList<StatLine> before;
    QList<StatLine> after;
    // Per processor: user and system shares.
    QList<QPair<float, float>> shares;
    QString text;
};

// GoogleTest finds this by its name and argument type, and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CpuCase& c, std::ostream* os)
{
    *os << c.name;
}

class CpuSampleTest : public ::testing::TestWithParam<CpuCase> {};

TEST_P(CpuSampleTest, SharesAndCombinedLoad)
{
    const CpuCase& c = GetParam();
    Sandbox sandbox;
    // The first reading has to be in place before the monitor exists, since it is the baseline
    // that the second one is compared with.
    FakeSystem::writeProcStat(sandbox, c.before);
    SSCpuMonitor monitor;
    const quint32 count = monitor.getNumCPUs();
    ASSERT_EQ(count, quint32(c.before.size()));
    // Replaces the file, so the next sample sees the difference between the two readings.
    FakeSystem::writeProcStat(sandbox, c.after);

    const std::optional<CpuSample> sample = monitor.monitorCPU();
    ASSERT_TRUE(sample.has_value());
    // The length is asserted before the loop, which indexes the sample by the expected shares.
    ASSERT_EQ(sample->size(), c.shares.size());
    for (qsizetype i = 0; i < c.shares.size(); ++i) {
        EXPECT_FLOAT_EQ(share(sample->at(i), "user"), c.shares[i].first) << "processor " << i;
        EXPECT_FLOAT_EQ(share(sample->at(i), "system"), c.shares[i].second) << "processor " << i;
    }
    const std::optional<float> load = combinedCpuLoad(sample, count);
    ASSERT_TRUE(load.has_value());
    // The load is a fraction from 0 to 1 and percentText expects a percentage, hence the factor of
    // 100.
    EXPECT_EQ(percentText(100.0f * *load), c.text);
}

// Shares are tick differences divided by their sum. LinuxColumns: 100 ticks pass, user 10 + 30 =
// 40, system 10 + 5 + 5 + 10 = 30, so 0.4 and 0.3, together 70 %. CounterWraps: 0x100000010 -
// 0xFFFFFFF0 is 32, idle also gains 32, so 32 / 64 = 0.5. SystemGoesBack: user gains 50, system
// falls by 10 and counts as 0, idle gains 50, so 50 / 100 = 0.5. The combined load is the mean
// over processors, so one busy out of eight gives 12.5 %.
INSTANTIATE_TEST_SUITE_P(
    Cpu, CpuSampleTest,
    ::testing::Values(
        // No tick in between: the total counts as 1, so both shares are 0.
        CpuCase{"NoTick", {ticks(100, 5, 50, 1000), ticks(80, 0, 40, 900)}, {ticks(100, 5, 50, 1000), ticks(80, 0, 40, 900)},
                {{0, 0}, {0, 0}}, QStringLiteral("0.0%")},
        CpuCase{"OneBusyOfOne", {ticks(0, 0, 0, 0)}, {ticks(100, 0, 0, 0)}, {{1, 0}}, QStringLiteral("100.0%")},
        CpuCase{"OneBusyOfTwo", {ticks(0, 0, 0, 0), ticks(0, 0, 0, 0)}, {ticks(100, 0, 0, 0), ticks(0, 0, 0, 100)}, {{1, 0}, {0, 0}},
                QStringLiteral("50.0%")},
        CpuCase{"OneBusyOfThree",
                {ticks(0, 0, 0, 0), ticks(0, 0, 0, 0), ticks(0, 0, 0, 0)},
                {ticks(0, 0, 0, 100), ticks(0, 0, 100, 0), ticks(0, 0, 0, 100)},
                {{0, 0}, {0, 1}, {0, 0}},
                QStringLiteral("33.3%")},
        CpuCase{"OneBusyOfEight",
                QList<StatLine>(8, ticks(10, 10, 10, 10)),
                {ticks(110, 10, 10, 10), ticks(10, 10, 10, 110), ticks(10, 10, 10, 110), ticks(10, 10, 10, 110), ticks(10, 10, 10, 110),
                 ticks(10, 10, 10, 110), ticks(10, 10, 10, 110), ticks(10, 10, 10, 110)},
                {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                QStringLiteral("12.5%")},
        // nice counts as user; irq, softirq and steal as system; iowait as idle.
        CpuCase{"LinuxColumns", {ticks(0, 0, 0, 0)}, {ticks(10, 30, 10, 20, 10, 5, 5, 10)}, {{0.4f, 0.3f}}, QStringLiteral("70.0%")},
        // A counter past 2^32 wraps in the 32-bit record; the difference still holds.
        CpuCase{"CounterWraps", {ticks(0xFFFFFFF0ull, 0, 0, 100)}, {ticks(0x100000010ull, 0, 0, 132)}, {{0.5f, 0}}, QStringLiteral("50.0%")},
        // iowait may go down: a counter that went back adds nothing, so a
        // busy processor does not read idle.
        CpuCase{"IowaitGoesBack", {ticks(0, 0, 0, 100, 50)}, {ticks(100, 0, 0, 100, 40)}, {{1, 0}}, QStringLiteral("100.0%")},
        CpuCase{"SystemGoesBack", {ticks(0, 0, 60, 100)}, {ticks(50, 0, 50, 150)}, {{0.5f, 0}}, QStringLiteral("50.0%")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CpuMonitorTest, ProcessorCountChangeGivesNoFigureAndNoOverread)
{
    Sandbox sandbox;
    FakeSystem::writeProcStat(sandbox, {ticks(1, 1, 1, 1), ticks(1, 1, 1, 1)});
    SSCpuMonitor monitor;
    // This count is kept for the whole test, as a caller would keep it from the start;
    // combinedCpuLoad is later given this 2 along with a sample of three.
    const quint32 count = monitor.getNumCPUs();
    ASSERT_EQ(count, 2u);

    // A processor comes online: no sample against a shorter baseline.
    FakeSystem::writeProcStat(sandbox, {ticks(2, 1, 1, 1), ticks(2, 1, 1, 1), ticks(5, 5, 5, 5)});
    EXPECT_FALSE(monitor.monitorCPU().has_value());
    // The next reading compares with the three-processor one, but its length
    // is not the count taken at start, so there is still no figure.
    FakeSystem::writeProcStat(sandbox, {ticks(3, 1, 1, 1), ticks(3, 1, 1, 1), ticks(6, 5, 5, 5)});
    const std::optional<CpuSample> sample = monitor.monitorCPU();
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->size(), 3);
    EXPECT_FALSE(combinedCpuLoad(sample, count).has_value());

    // Back to two: again nothing, never a read past the three-entry baseline.
    FakeSystem::writeProcStat(sandbox, {ticks(4, 1, 1, 1), ticks(4, 1, 1, 1)});
    // The baseline is now the three-entry reading, so a shorter reading is refused just as the
    // longer one was.
    EXPECT_FALSE(monitor.monitorCPU().has_value());
}

TEST(CpuMonitorTest, UnreadableStatisticsGiveNothing)
{
    Sandbox sandbox;
    // The folder does not exist, so there is nothing to read: zero processors and no sample,
    // rather than an error.
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("no-proc")));
    SSCpuMonitor monitor;
    EXPECT_EQ(monitor.getNumCPUs(), 0u);
    EXPECT_FALSE(monitor.monitorCPU().has_value());

    // A garbled line is refused as a whole rather than read as zeros.
    sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
    // Only the third value of cpu0 is not a number, yet the processor is not counted at all.
    sandbox.writeFile(QStringLiteral("proc/stat"), "cpu  1 2 3 4\ncpu0 1 2 x 4 0 0 0 0\n");
    SSCpuMonitor garbled;
    EXPECT_EQ(garbled.getNumCPUs(), 0u);
}

// Feeds combinedCpuLoad with handmade samples, including values that the monitor's own arithmetic
// should not yield. The first case sums to 1.2 on both processors and is held at 100 %; the second
// sums to -0.4 and is held at 0 %. The mean case is (0.25 + 0) / 2 = 0.125. An empty sample with a
// count of 0 has matching lengths but still gives no figure, as there is nothing to divide by.
TEST(CombinedLoadTest, ClampsAndRefusesWrongLengths)
{
    const auto processor = [](float user, float system) {
        return QVariantMap{{QStringLiteral("user"), user}, {QStringLiteral("system"), system}};
    };
    struct Case {
        const char* name;
        std::optional<CpuSample> sample;
        quint32 count;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"above one", CpuSample{processor(0.9f, 0.3f), processor(0.8f, 0.4f)}, 2, QStringLiteral("100.0%")},
        {"below zero", CpuSample{processor(-0.5f, 0.1f)}, 1, QStringLiteral("0.0%")},
        {"mean", CpuSample{processor(0.2f, 0.05f), processor(0.0f, 0.0f)}, 2, QStringLiteral("12.5%")},
        {"no sample", std::nullopt, 2, std::nullopt},
        {"wrong length", CpuSample{processor(0.5f, 0.0f)}, 2, std::nullopt},
        {"no processors", CpuSample{}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> load = combinedCpuLoad(c.sample, c.count);
        // Compares presence first, so that both optionals hold a value wherever they are
        // dereferenced below.
        ASSERT_EQ(load.has_value(), c.text.has_value()) << c.name;
        if (load) {
            EXPECT_EQ(percentText(100.0f * *load), *c.text) << c.name;
        }
    }
}

TEST(MemoryMonitorTest, UsedIsTotalLessFreeAndInactive)
{
    Sandbox sandbox;
    // The amounts are total, free, active, inactive and wired, all different so that a mix-up
    // shows. Used is 16 - 1 - 3 = 12 GiB, which is 75 % of the total; adding active and wired
    // would give only 7.
    FakeSystem::writeMeminfo(sandbox, 16 * kGiBInKb, 1 * kGiBInKb, 5 * kGiBInKb, 3 * kGiBInKb, 2 * kGiBInKb);
    SSMemoryMonitor monitor;
    const SSMemoryInfo info = monitor.usagePercent();
    EXPECT_EQ(info.totalMemory, 16 * kGiB);
    EXPECT_EQ(info.freeMemory, 1 * kGiB);
    EXPECT_EQ(info.activeMemory, 5 * kGiB);
    EXPECT_EQ(info.inactiveMemory, 3 * kGiB);
    EXPECT_EQ(info.wiredMemory, 2 * kGiB);
    EXPECT_EQ(info.usedMomory, 12 * kGiB);
    EXPECT_EQ(percentText(*memoryPercentage(info)), QStringLiteral("75.0%"));
}

TEST(MemoryMonitorTest, AFigureOutsideZeroToHundredIsNoFigure)
{
    // In the consistent case, free and inactive make up 4194304 of 8388608 kB, which leaves 50 %.
    // In the next, they add up to 1228800 kB against a total of 1048576, so the unsigned
    // subtraction would go below zero. The last total is 2^54 + 8388608 kB; times 1024 that is
    // 2^64 bytes plus 8 GiB, and 64 bits would keep only the 8 GiB and show a believable 50 %.
    const struct {
        const char* name;
        QByteArray meminfo;
        std::optional<QString> text;
    } cases[] = {
        {"consistent", "MemTotal: 8388608 kB\nMemFree: 2097152 kB\nActive: 1048576 kB\nInactive: 2097152 kB\n", QStringLiteral("50.0%")},
        // Free and inactive add up past the total: used would wrap around.
        {"more free than total", "MemTotal: 1048576 kB\nMemFree: 819200 kB\nActive: 1024 kB\nInactive: 409600 kB\n", std::nullopt},
        // Without the statistics nothing is known to be free: not 100 %.
        {"no Active line", "MemTotal: 8388608 kB\nMemFree: 2097152 kB\nInactive: 2097152 kB\n", std::nullopt},
        {"no total", "MemFree: 2097152 kB\nActive: 1048576 kB\nInactive: 2097152 kB\n", std::nullopt},
        // 2^54 kB more than the consistent total: in bytes it would wrap to that total.
        {"a total past 64 bits of bytes", "MemTotal: 18014398517870592 kB\nMemFree: 2097152 kB\nActive: 1048576 kB\nInactive: 2097152 kB\n",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sandbox and monitor for each case, so that no values from an earlier reading can
        // stand in for a failed one.
        Sandbox sandbox;
        sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("proc")));
        sandbox.writeFile(QStringLiteral("proc/meminfo"), c.meminfo);
        SSMemoryMonitor monitor;
        SSMemoryInfo record;
        // memoryFigure takes the reading and judges it in one step; the record it fills is not
        // looked at here.
        const std::optional<float> percent = memoryFigure(monitor, record);
        ASSERT_EQ(percent.has_value(), c.text.has_value());
        if (percent) {
            EXPECT_EQ(percentText(*percent), *c.text);
        }
    }
}

TEST(MemoryMonitorTest, FailedReadKeepsTheLastValuesAndLogs)
{
    Sandbox sandbox;
    {
        // Nothing read yet: page size 4096, total 0, and a percentage that is
        // not a number.
        sandbox.setEnv("ZELVORN_PROC_ROOT", sandbox.path(QStringLiteral("no-proc")));
        SSMemoryMonitor fresh;
        // Capturing begins after the monitor is built, so the message found must come from
        // usagePercent.
        LogCapture log;
        const SSMemoryInfo info = fresh.usagePercent();
        EXPECT_TRUE(log.contains(QStringLiteral("host_statistics failed")));
        EXPECT_EQ(info.totalMemory, 0u);
        // With a total of 0 the percentage would be a division by zero, so there must be no
        // figure.
        EXPECT_FALSE(memoryPercentage(info).has_value());
    }
    FakeSystem::writeMeminfo(sandbox, 8 * kGiBInKb, 2 * kGiBInKb, 1 * kGiBInKb, 2 * kGiBInKb);
    SSMemoryMonitor monitor2;
    const SSMemoryInfo good = monitor2.usagePercent();
    // Used is 8 - 2 - 2 = 4 GiB, half of the total.
    EXPECT_EQ(percentText(*memoryPercentage(good)), QStringLiteral("50.0%"));

    // Only the file goes away; the monitor stays the same, since the values to be kept live in it.
    QFile::remove(sandbox.path(QStringLiteral("proc/meminfo")));
    // A new capture, started after the good reading, ties the message to the failed one.
    LogCapture log;
    const SSMemoryInfo kept = monitor2.usagePercent();
    EXPECT_TRUE(log.contains(QStringLiteral("host_statistics failed")));
    // A failed reading returns the previous record, so the log is the only thing here that tells
    // it from a fresh one.
    EXPECT_EQ(kept.totalMemory, good.totalMemory);
    EXPECT_EQ(kept.usedMomory, good.usedMomory);
}

TEST(MacSamplerTest, MemoryFromSysctlAndVmStat)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/sbin/sysctl"), QStringLiteral("/usr/bin/vm_stat")});
    // One sysctl call asks for both values and gets them one per line in the order asked: 16 KiB
    // pages and 16 GiB of memory.
    sandbox.answer(QStringLiteral("sysctl"), {QStringLiteral("-n"), QStringLiteral("hw.pagesize"), QStringLiteral("hw.memsize")},
                   "16384\n17179869184\n");
    // The counts are in pages and end with a dot, and one label is in quotes, so the reader has to
    // cope with both. At 16 KiB a page, 65536 pages make 1 GiB, which gives 3 GiB for the 196608
    // inactive pages and 2 GiB for the 131072 wired ones.
    sandbox.answer(QStringLiteral("vm_stat"), {},
                   "Mach Virtual Memory Statistics: (page size of 16384 bytes)\n"
                   "Pages free:                               61440.\n"
                   "Pages active:                            327680.\n"
                   "Pages inactive:                          196608.\n"
                   "Pages speculative:                         4096.\n"
                   "Pages throttled:                              0.\n"
                   "Pages wired down:                        131072.\n"
                   "Pages purgeable:                           2048.\n"
                   "\"Translation faults\":                   9000000.\n"
                   "Pages copy-on-write:                     400000.\n"
                   "Pages zero filled:                      5000000.\n"
                   "Pages reactivated:                         1000.\n"
                   "Pages purged:                               500.\n"
                   "File-backed pages:                       150000.\n"
                   "Anonymous pages:                         300000.\n"
                   "Pages stored in compressor:               20000.\n"
                   "Pages occupied by compressor:              8000.\n"
                   "Decompressions:                           30000.\n"
                   "Compressions:                             40000.\n"
                   "Pageins:                                 250000.\n"
                   "Pageouts:                                  1200.\n"
                   "Swapins:                                      0.\n"
                   "Swapouts:                                     0.\n");
    SSMemoryMonitor monitor;
    const SSMemoryInfo info = monitor.usagePercent();
    EXPECT_EQ(monitor.pagesize, 16384u);
    EXPECT_EQ(info.totalMemory, 16 * kGiB);
    // vm_stat leaves the speculative pages out of "free"; the kernel's count has them.
    EXPECT_EQ(info.freeMemory, (61440u + 4096u) * 16384ull);
    EXPECT_EQ(info.inactiveMemory, 3 * kGiB);
    EXPECT_EQ(info.wiredMemory, 2 * kGiB);
    EXPECT_EQ(info.pageIn, 250000ull * 16384);
    EXPECT_EQ(info.pageOut, 1200ull * 16384);
    // This figure comes from the "Translation faults" line, multiplied by the page size like the
    // page counts.
    EXPECT_EQ(info.virtualMemory, 9000000ull * 16384);
    // Building the monitor and taking a reading together run sysctl once and vm_stat once; the
    // empty inner list below stands for a call without arguments.
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("sysctl")),
              (QList<QStringList>{{QStringLiteral("-n"), QStringLiteral("hw.pagesize"), QStringLiteral("hw.memsize")}}));
    EXPECT_EQ(sandbox.callsOf(QStringLiteral("vm_stat")), QList<QStringList>{QStringList{}});

    // Processor ticks need Mach: no figure at all.
    SSCpuMonitor cpu;
    // Zero processors and an empty sample are the same answers as for unreadable statistics on
    // Linux, so callers need no special case for macOS.
    EXPECT_EQ(cpu.getNumCPUs(), 0u);
    EXPECT_FALSE(cpu.monitorCPU().has_value());
}

} // namespace
