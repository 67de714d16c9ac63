/*
 * Checks the ground the rest of the program stands on: private temporary folders, the choice of
 * platform, lookup of bundled resources and the moving of work between threads. The folder and
 * platform tests run in a sandbox whose environment variables and profile stand in for the
 * machine's. The dispatch tests run on the main thread and wait by running its event loop, because
 * jobs handed back to that thread can only run while it does. Values shared with jobs are atomics,
 * sit behind a mutex, or are read only after the wait that shows the job is over.
 */
#include "fs/Cores.h"
#include "platform/Bundle.h"
#include "platform/Platform.h"
#include "platform/TempDirs.h"
#include "base/Dispatch.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <sys/stat.h>

namespace {

// Uses lstat, so for a link it reports the link itself and not its target. The struct starts
// zeroed, so a path that doesn't exist gives 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST(TempDirsTest, OnlyAPrivateFolderOfOursIsUsed)
{
    Sandbox sandbox;
    const QString base = sandbox.path(QStringLiteral("t"));
    QDir().mkpath(base);
    QDir().mkpath(base + QStringLiteral("/open"));
    // Owner may do everything and others may read and enter, which is mode 0705. That is enough
    // for the folder to be refused.
    QFile::setPermissions(base + QStringLiteral("/open"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // A new folder gets its mode from the umask, so the chmod that follows sets exactly 0700.
    QDir().mkpath(base + QStringLiteral("/private"));
    ::chmod(QFile::encodeName(base + QStringLiteral("/private")).constData(), 0700);
    // The link leads to a folder that would be accepted by itself, so a refusal can only be due to
    // the link.
    QFile::link(base + QStringLiteral("/private"), base + QStringLiteral("/link"));
    sandbox.writeFile(base + QStringLiteral("/file"), "x");

    const std::pair<const char*, bool> cases[] = {
        {"/missing", true}, {"/private", true}, {"/open", false}, {"/link", false}, {"/file", false},
    };
    for (const auto& [name, usable] : cases)
        EXPECT_EQ(TempDirs::ensurePrivateDir(base + QLatin1String(name)), usable) << name;
    // A missing folder is created, and with no rights for anyone else.
    EXPECT_EQ(modeOf(base + QStringLiteral("/missing")), 0700u);
    EXPECT_EQ(modeOf(base + QStringLiteral("/open")), 0705u) << "a refused folder is not changed";
}

TEST(TempDirsTest, LinuxPrefersTheRuntimeFolder)
{
    Sandbox sandbox;
    EXPECT_EQ(Platform::current().tempDirs().userTempDir(), sandbox.runtimeDir() + QStringLiteral("/zelvorn"));
}

TEST(TempDirsTest, MacUsesTheUsersTmpdir)
{
    Sandbox sandbox(QStringLiteral("macos"));
    ::chmod(QFile::encodeName(sandbox.path(QStringLiteral("tmp"))).constData(), 0700);
    // The trailing slash is deliberate: the folder must come back without it.
    sandbox.setEnv("TMPDIR", sandbox.path(QStringLiteral("tmp/")));
    EXPECT_EQ(Platform::current().tempDirs().userTempDir(), sandbox.path(QStringLiteral("tmp")));
}

TEST(PlatformTest, ProfileFollowsTheOverride)
{
    Sandbox sandbox(QStringLiteral("macos"));
    EXPECT_EQ(Platform::current().name(), QStringLiteral("macos"));
    sandbox.useProfile(QStringLiteral("linux"));
    EXPECT_EQ(Platform::current().name(), QStringLiteral("linux"));
    sandbox.setEnv("ZELVORN_TOOL_ROOT", QStringLiteral("/stand/ins"));
    EXPECT_EQ(Platform::current().toolPath(QStringLiteral("/usr/sbin/diskutil")), QStringLiteral("/stand/ins/usr/sbin/diskutil"));
}

TEST(BundleTest, ResourcesAndImagesByName)
{
    Sandbox sandbox;
    Bundle& bundle = Platform::current().bundle();
    EXPECT_TRUE(bundle.pathForResource(QStringLiteral("StringMessage"), QStringLiteral("plist")).endsWith(QStringLiteral("/StringMessage.plist")));
    EXPECT_TRUE(bundle.pathForResource(QStringLiteral("NoSuchThing"), QStringLiteral("plist")).isNull());
    // A name with a parent step is turned down even though StringMessage.plist itself exists, so a
    // name can't lead out of the resource folder.
    EXPECT_TRUE(bundle.pathForResource(QStringLiteral("../StringMessage"), QStringLiteral("plist")).isNull());
    EXPECT_TRUE(bundle.imageNamed(QStringLiteral("no_such_image")).isNull());
}

TEST(DispatchTest, WorkMovesBetweenThreads)
{
    std::atomic<bool> onMain{false};
    std::atomic<bool> done{false};
    Dispatch::global([&] {
        // The job blocks until the main thread has run this. That works only because the main
        // thread is inside qWaitFor handling events; a plain blocking wait there would leave both
        // waiting for each other.
        Dispatch::mainSync([&] { onMain = Dispatch::isMainThread(); });
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    EXPECT_TRUE(onMain);

    bool fired = false;
    Dispatch::after(0.05, [&] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 2000));
}

// A burst far beyond the shared pool waits its turn: no more threads than
// the pool's few, however much is queued, and every job still runs.
TEST(DispatchTest, ABurstRunsOnNoMoreThanTheSharedThreads)
{
    // However many CPUs the machine reports.
    const int most = Dispatch::sharedThreads();
    // With one usable core the limits meet: at least 2 and at most max(2, 1), so exactly 2
    // threads. Two are needed so that one blocked job does not hold up all the others.
    EXPECT_GE(most, 2);
    EXPECT_LE(most, Dispatch::kMostSharedThreads);
    EXPECT_LE(most, int(std::max(2u, usableCores())));

    std::mutex seen;
    std::set<std::thread::id> threads;
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> done{0};
    // Eight rounds for each thread: with 4 threads that is 32 jobs.
    const int jobs = 8 * most;
    for (int i = 0; i < jobs; ++i) {
        Dispatch::global([&] {
            const int now = ++running;
            // Raises peak to now unless it is already as high. A failed exchange loads the current
            // peak into high, so the loop either tries again or stops because another job has set
            // a higher value.
            for (int high = peak; now > high && !peak.compare_exchange_weak(high, now);) {
            }
            {
                // The lock covers only the set and is released before the sleep. Held any longer,
                // it would make the jobs run one after another.
                std::lock_guard lock(seen);
                threads.insert(std::this_thread::get_id());
            }
            // Keeps each job busy long enough for the others to overlap with it, so that peak can
            // reach the full number of threads.
            QThread::msleep(20);
            --running;
            ++done;
        });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load() == jobs; }, 20'000));
    // Equality checks both directions: never more jobs at once than the limit, and no thread left
    // idle while work was queued.
    EXPECT_EQ(peak, most);
    std::lock_guard lock(seen);
    EXPECT_LE(int(threads.size()), most);
}

TEST(DispatchTest, WorkForAGoneContextIsDropped)
{
    bool ran = false;
    auto context = std::make_unique<QObject>();
    Dispatch::main([&] { ran = true; }, context.get());
    Dispatch::after(0.01, [&] { ran = true; }, context.get());
    // The context goes before the event loop has had a turn, so both pieces of work are still
    // pending when it does. The wait then gives them time to run by mistake.
    context.reset();
    QTest::qWait(50);
    EXPECT_FALSE(ran);
}

TEST(DispatchTest, AServiceQueueKeepsOrderAndGuardsItsCallback)
{
    Dispatch::SerialQueue& serial = Dispatch::queue(QStringLiteral("test-order"));
    QStringList applied;
    QStringList answered;
    QObject context;
    for (const QString& click : {QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("on")}) {
        // The first function runs on the queue and its result is passed to the second on the main
        // thread. Only the queue touches applied until the third answer has arrived, so the list
        // needs no lock.
        Dispatch::onResult(serial, &context,
            [&applied, click] {
                // The first click is the slowest; order must hold anyway.
                if (applied.isEmpty())
                    QThread::msleep(50);
                applied << click;
                return click;
            },
            [&answered](const QString& state) {
                EXPECT_TRUE(Dispatch::isMainThread());
                answered << state;
            });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 3; }, 5000));
    EXPECT_EQ(applied, answered);
    EXPECT_EQ(answered, (QStringList{"on", "off", "on"}));

    bool lateAnswer = false;
    auto gone = std::make_unique<QObject>();
    // The job outlives its context: it is still asleep when the object is deleted, and its result
    // then has nobody to go to.
    Dispatch::onResult(serial, gone.get(), [] { QThread::msleep(30); return 1; }, [&](int) { lateAnswer = true; });
    gone.reset();
    serial.waitForDone(2000);
    // The job being over is not enough, as its answer would come through the event loop. This
    // gives a wrong delivery the chance to show.
    QTest::qWait(50);
    EXPECT_FALSE(lateAnswer);
}

// What a program does last: a slow job that waits for the main thread, a
// hand-over that queues another job, and a timer that would start one more.
TEST(DispatchTest, FinishingRunsEveryJobAndWhatItHandsOver)
{
    // Traced through: the queue job sleeps and then adds one on the main thread, the hand-over
    // queues a second job, and that one adds the other. Both must be counted when finishing
    // returns, hence 2.
    std::atomic<int> steps{0};
    std::atomic<bool> timerJob{false};
    QObject context;
    Dispatch::afterWork(Dispatch::queue(QStringLiteral("test-finish")), &context,
        [&steps] {
            QThread::msleep(200);
            Dispatch::mainSync([&steps] { ++steps; });
        },
        [&steps] { Dispatch::global([&steps] { QThread::msleep(200); ++steps; }); });
    Dispatch::after(0.01, [&timerJob] { Dispatch::global([&timerJob] { timerJob = true; }); });
    // Called on the main thread, so it has to keep serving mainSync while it waits, or the first
    // job would never end.
    Dispatch::finishBackgroundWork();
    EXPECT_EQ(steps, 2);
    // The timer was due after 10 ms and the jobs took at least 400, yet it must not have fired:
    // finishing runs handed-over work but starts nothing from timers.
    EXPECT_FALSE(timerJob);
    // An ordinary turn of the event loop lets the held-back timer fire, and the second finish then
    // waits for the job it started.
    QTest::qWait(50);
    Dispatch::finishBackgroundWork();
    EXPECT_TRUE(timerJob);
}

} // namespace
