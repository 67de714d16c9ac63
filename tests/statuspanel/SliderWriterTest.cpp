#include "statuspanel/SliderWriter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// A drag sends far more values than a slow device can take: only the newest
// waiting value is written, one write at a time, and the last one always is.
TEST(SliderWriterTest, WritesTheNewestValueOneAtATime)
{
    std::mutex mutex;
    QList<double> written;
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;
    SliderWriter writer(Dispatch::queue(QStringLiteral("slider-writer-test")), [&](double value) {
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        {
            std::lock_guard lock(mutex);
            written << value;
        }
        --inFlight;
        return value == 0.5 ? Result::failure(QStringLiteral("refused")) : Result();
    });
    QList<std::pair<double, bool>> told;
    writer.setOnWritten([&](double value, const Result& result) { told << std::pair(value, result.ok()); });

    for (int step = 0; step <= 10; ++step)
        writer.submit(step / 20.0);
    EXPECT_TRUE(writer.isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer.isBusy(); }, 5000));
    EXPECT_EQ(written, (QList<double>{0.0, 0.5}));
    EXPECT_EQ(mostInFlight.load(), 1);
    EXPECT_EQ(told, (QList<std::pair<double, bool>>{{0.0, true}, {0.5, false}}));

    // Idle again: the next move is written at once.
    writer.submit(0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writer.isBusy(); }, 5000));
    EXPECT_EQ(written.last(), 0.9);
}

} // namespace
