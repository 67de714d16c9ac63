/*
 * Drives an operation through its whole life with a small subclass whose job handles named items
 * and pretends that each frees 10 bytes. A run first asks the guard, then hands the job to a
 * serial queue off the main thread, and progress and the outcome come back as signals while the
 * test turns the event loop. The test and the job share a block of atomics, through which the test
 * sees that the job has started and can let it go on. Refusal, normal runs, stopping, and
 * destruction in mid-run are covered.
 */
#include "ops/Operation.h"
#include "support/Sandbox.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Items that go one by one; the job can wait after the first for a stop.
struct Shared {
    // These are atomic because the job's thread writes the first two while the test's thread reads
    // them, and the other way round for release.
    std::atomic<int> jobsRun = 0;
    std::atomic<bool> ranOnMainThread = false;
    std::atomic<bool> release = false;
};

class Counting : public Operation {
public:
    Counting(std::shared_ptr<Shared> shared, QStringList items, bool allowed, bool holdAfterFirst = false)
        : shared_(std::move(shared)), items_(std::move(items)), allowed_(allowed), holdAfterFirst_(holdAfterFirst) {}

    Result canRun() const override { return allowed_ ? Result() : Result::failure(QStringLiteral("not on this one")); }
    QString description() const override { return items_.join(QLatin1Char(',')); }

protected:
    Job makeJob() const override
    {
        // The job captures copies and a shared pointer, never the operation itself, so it can go
        // on after the operation has been destroyed.
        return [shared = shared_, items = items_, hold = holdAfterFirst_](Progress& progress) {
            ++shared->jobsRun;
            shared->ranOnMainThread = Dispatch::isMainThread();
            OperationOutcome outcome;
            for (int i = 0; i < items.size(); ++i) {
                // Stop is looked at before each item, so an item that has begun is finished and
                // recorded, and the outcome keeps what was done up to then.
                if (progress.stopRequested()) {
                    outcome.stopped = true;
                    break;
                }
                progress.step(i, items.size(), items[i]);
                // An item named "stuck" is recorded as not gone, but with the same 10 bytes as the
                // others.
                outcome.items.append({items[i], items[i] != QLatin1String("stuck"), {}, 10, {}});
                // Holds the job after its first item until the test releases it or a stop is
                // requested. Without the second condition a stopped run would never end.
                while (hold && i == 0 && !shared->release && !progress.stopRequested())
                    QThread::msleep(1);
            }
            // One closing step follows the items, so n items give n + 1 steps. After a stop it
            // carries the number of items really done.
            progress.step(outcome.items.size(), items.size(), {});
            return outcome;
        };
    }
    // All instances share this queue by name, so a job left waiting would hold up the jobs of
    // later tests.
    Dispatch::SerialQueue& queue() const override { return Dispatch::queue(QStringLiteral("operation-test")); }

private:
    std::shared_ptr<Shared> shared_;
    QStringList items_;
    bool allowed_;
    bool holdAfterFirst_;
};

OperationOutcome lastOutcome(const QSignalSpy& spy)
{
    // The caller must have seen at least one signal, since last() needs a non-empty list.
    return spy.last().at(0).value<OperationOutcome>();
}

} // namespace

TEST(OperationTest, AGuardThatRefusesFinishesWithItsReasonAndNothingRuns)
{
    Sandbox sandbox;
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "runHere" : "run");
        auto shared = std::make_shared<Shared>();
        Counting operation(shared, {QStringLiteral("a")}, false);
        QSignalSpy finished(&operation, &Operation::finished);
        if (inPlace)
            EXPECT_TRUE(operation.runHere().refused());
        else
            operation.run();
        // The signal may have arrived during the call already, and wait() only notices new ones,
        // so the count is checked first.
        ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(lastOutcome(finished).refusal.message(), QStringLiteral("not on this one"));
        EXPECT_FALSE(lastOutcome(finished).succeeded());
        EXPECT_EQ(shared->jobsRun, 0);
    }
}

TEST(OperationTest, ARunWorksOffTheMainThreadAndTellsEachItemsOutcome)
{
    Sandbox sandbox;
    struct Case {
        const char* name;
        QStringList items;
        bool succeeded;
        int stayed;
    };
    const Case cases[] = {
        {"all go", {QStringLiteral("a"), QStringLiteral("b")}, true, 0},
        {"one stays", {QStringLiteral("a"), QStringLiteral("stuck"), QStringLiteral("c")}, false, 1},
        {"nothing chosen", {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shared = std::make_shared<Shared>();
        Counting operation(shared, c.items, true);
        QSignalSpy progress(&operation, &Operation::progress);
        QSignalSpy finished(&operation, &Operation::finished);
        operation.run();
        // run() must return before finished is delivered; the signal arrives only once wait()
        // below turns the event loop.
        EXPECT_TRUE(operation.isRunning());
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(operation.isRunning());
        EXPECT_FALSE(shared->ranOnMainThread);
        const OperationOutcome outcome = lastOutcome(finished);
        EXPECT_EQ(outcome.items.size(), c.items.size());
        EXPECT_EQ(outcome.succeeded(), c.succeeded);
        EXPECT_EQ(outcome.stayed().size(), c.stayed);
        // Every item counts 10 bytes, the stuck one too: three items give 30 although one stayed.
        EXPECT_EQ(outcome.bytesFreed(), quint64(10 * c.items.size()));
        // Every step, in order, before the end.
        ASSERT_EQ(progress.size(), c.items.size() + 1);
        for (qsizetype i = 0; i < progress.size(); ++i)
            EXPECT_EQ(progress.at(i).at(0).toInt(), i);
    }
}

TEST(OperationTest, StopEndsTheRunBetweenItemsAndKeepsWhatWasDone)
{
    Sandbox sandbox;
    auto shared = std::make_shared<Shared>();
    Counting operation(shared, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, true, true);
    QSignalSpy finished(&operation, &Operation::finished);
    operation.run();
    operation.run(); // a second click while it runs starts nothing
    ASSERT_TRUE(QTest::qWaitFor([&shared] { return shared->jobsRun == 1; }, 5000));
    operation.stop();
    ASSERT_TRUE(finished.wait(5000));
    const OperationOutcome outcome = lastOutcome(finished);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.items.size(), 1);
    // Leaves time for a second run, had one been queued by the second call, to start and report
    // before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(shared->jobsRun, 1);
}

TEST(OperationTest, AnOperationThatGoesWhileItRunsIsToldNothingAndTheJobEnds)
{
    Sandbox sandbox;
    auto shared = std::make_shared<Shared>();
    int told = 0;
    int toldBeforeItWent = 0;
    {
        auto operation = std::make_unique<Counting>(shared, QStringList{QStringLiteral("a"), QStringLiteral("b")}, true, true);
        QObject::connect(operation.get(), &Operation::finished, [&told] { ++told; });
        QObject::connect(operation.get(), &Operation::progress, [&told] { ++told; });
        operation->run();
        ASSERT_TRUE(QTest::qWaitFor([&shared] { return shared->jobsRun == 1; }, 5000));
        // Turns the event loop so that the progress already sent is counted now and is not
        // mistaken later for a signal from a destroyed operation.
        QTest::qWait(20);
        toldBeforeItWent = told;
    }
    // Lets a job that is still holding after its first item go on, so that the queue can empty
    // within the limit below.
    shared->release = true;
    Dispatch::queue(QStringLiteral("operation-test")).waitForDone(5000);
    // Signals still waiting in the event loop would be delivered here and raise the count.
    QTest::qWait(50);
    EXPECT_EQ(told, toldBeforeItWent);
}
