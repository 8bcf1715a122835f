// Clocks and the wait that paces a computation.
#include "platform/clock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

TEST(ScriptedClock, StandsStillUntilMovedOrSetToAdvanceOnEveryRead) {
    ScriptedClock clock(100);
    EXPECT_EQ(clock.Seconds(), 100);
    EXPECT_EQ(clock.Seconds(), 100);
    clock.Advance(5);
    EXPECT_EQ(clock.Seconds(), 105);
    clock.Set(7);
    clock.SetAdvancePerRead(2);
    EXPECT_EQ(clock.Seconds(), 7);
    EXPECT_EQ(clock.Seconds(), 9);
    EXPECT_EQ(clock.Reads(), 5);
}

TEST(WaitUntil, EndsOnAScriptedClockWithoutTakingRealTime) {
    ScriptedClock still(10);
    const auto start = std::chrono::steady_clock::now();
    WaitUntil(still, 13);
    EXPECT_EQ(still.Seconds(), 13);
    EXPECT_EQ(still.PausedSeconds(), 3);

    ScriptedClock moving(10);
    moving.SetAdvancePerRead(1);
    WaitUntil(moving, 12);
    EXPECT_GE(moving.Seconds(), 12);
    const int reads = moving.Reads();
    WaitUntil(moving, 5);  // already past: one look at the clock
    EXPECT_EQ(moving.Reads(), reads + 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(WaitUntil, OnTheSystemClockEndsAtTheNextWholeSecond) {
    SystemClock clock;
    const std::int64_t now = clock.Seconds();
    const auto start = std::chrono::steady_clock::now();
    WaitUntil(clock, now + 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(clock.Seconds(), now + 1);
    // At most one second, and one pause of 10 ms late (with room for a busy machine).
    EXPECT_LT(waited, std::chrono::milliseconds(1200));
}

}  // namespace
}  // namespace qvr::ui
