/*
 * Checks how a text of quota and period becomes a number of cores, and that the usable count lies
 * between one and what the machine reports.
 */
#include "fs/Cores.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(CoresTest, AQuotaAllowsItsCoresRoundedUp)
{
    struct Case {
        const char* text;
        std::optional<unsigned> cores;
    };
    // Quota divided by period, rounded up: 150000 / 100000 is 1.5 and gives 2. A zero period or a
    // malformed text gives no number.
    const Case cases[] = {
        {"200000 100000", 2u},
        {"150000 100000", 2u},  // a part of a core still runs a thread
        {"50000 100000", 1u},
        {"1 100000", 1u},
        {"800000 100000", 8u},
        {"max 100000", std::nullopt},  // cgroup v2: unlimited
        {"-1 100000", std::nullopt},   // cgroup v1: unlimited
        {" ", std::nullopt},           // v1 files missing
        {"", std::nullopt},
        {"100000 0", std::nullopt},
        {"100000", std::nullopt},
        {"100000 100000 extra", std::nullopt},
        {"2e5 100000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(coresOfQuota(c.text), c.cores);
    }
}

TEST(CoresTest, NoMoreThanTheMachineReports)
{
    const unsigned cores = usableCores();
    EXPECT_GE(cores, 1u);
    // The standard library may return 0 for unknown, which is no upper bound.
    if (std::thread::hardware_concurrency() > 0) {
        EXPECT_LE(cores, std::thread::hardware_concurrency());
    }
}

} // namespace
