// The stopwatch's counting, carries and pacing, on clock readings the test makes by hand.
#include "stopwatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fd::stopwatch {
namespace {

using namespace std::chrono_literals;

// Stands in for the real display: keeps the last value of each kind the stopwatch wrote and counts
// the writes, so a test can also see a write that changed nothing.
class FakeDisplay : public StopwatchDisplay {
public:
    Time time;
    int shows = 0;
    bool ticking = false;
    // Counts every call, even one that repeats the current state.
    int tickingWrites = 0;

    void showTime(const Time& t) override
    {
        time = t;
        ++shows;
    }
    void setTicking(bool on) override
    {
        ticking = on;
        ++tickingWrites;
    }
    // H.MM.SS.T, as the pupil reads it.
    std::string shown() const
    {
        char s[16];
        std::snprintf(s, sizeof s, "%d.%02d.%02d.%d", time.hours, time.minutes, time.seconds, time.tenths);
        return s;
    }
};

// GoogleTest builds a new fixture for each test, so every case begins with a stopwatch that has
// never been started.
class StopwatchTest : public ::testing::Test {
protected:
    Instant now = 1000h; // far from zero: nothing may assume a zero epoch
    FakeDisplay display;
    // Must stay below display: members are initialised in declaration order, and this one is
    // constructed from it.
    Stopwatch sw{display};

    void start() { sw.start(now); }
    void pause() { sw.pause(now); }
    // Moves the clock first, then ticks at the new reading; a negative gap sets the clock back.
    void tickAfter(std::chrono::nanoseconds gap)
    {
        now += gap;
        sw.tick(now);
    }
    // n ticks exactly on time.
    void run(int tenths)
    {
        for (int i = 0; i < tenths; ++i)
            tickAfter(TickInterval);
    }
    // Running, at the given time: the clock jumps there in one tick.
    void runTo(std::chrono::nanoseconds shown)
    {
        start();
        tickAfter(shown);
    }
};

struct CountCase {
    int tenths;
    const char* shown;
};
class Counting : public StopwatchTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counting, TicksCarryThroughEveryPlace)
{
    start();
    run(GetParam().tenths);
    EXPECT_EQ(display.shown(), GetParam().shown);
    EXPECT_EQ(sw.time(), display.time);
    EXPECT_TRUE(display.ticking);
    EXPECT_EQ(display.shows, GetParam().tenths); // every tick shows the time once
}

// The last row is 9 × 36000 + 59 × 600 + 59 × 10 + 9 = 359999 tenths, one tick short of the
// ten-hour limit.
INSTANTIATE_TEST_SUITE_P(Stopwatch, Counting,
                         ::testing::Values(CountCase{1, "0.00.00.1"}, CountCase{10, "0.00.01.0"},
                                           CountCase{600, "0.01.00.0"}, CountCase{36000, "1.00.00.0"},
                                           CountCase{359999, "9.59.59.9"}),
                         [](const auto& info) { return "tenths" + std::to_string(info.param.tenths); });

TEST_F(StopwatchTest, NeverStartsByItself)
{
    EXPECT_FALSE(sw.running());
    EXPECT_EQ(display.tickingWrites, 0);
    tickAfter(5s); // a stray tick while stopped
    EXPECT_EQ(display.shows, 0);
    EXPECT_EQ(sw.time(), Time{});
}

TEST_F(StopwatchTest, TenHourLimitStopsAndZeroesThenCountsAgain)
{
    runTo(10h - 100ms);
    EXPECT_EQ(display.shown(), "9.59.59.9");
    run(1);
    EXPECT_EQ(display.shown(), "0.00.00.0");
    EXPECT_FALSE(display.ticking);
    EXPECT_FALSE(sw.running());
    // Only the clock moves here, with no tick. Were the gap counted, the twelve ticks below would
    // end at 0.00.04.2.
    now += 3s; // stopped time does not count
    start();
    run(12);
    EXPECT_EQ(display.shown(), "0.00.01.2");
}

TEST_F(StopwatchTest, TenHourLimitAlsoWhenOneCatchUpCrossesIt)
{
    runTo(10h - 500ms);
    // From 9:59:59.5 this lands 1.5 s past the limit; the excess is dropped, not shown as
    // 0.00.01.5.
    tickAfter(2s);
    EXPECT_EQ(display.shown(), "0.00.00.0");
    EXPECT_FALSE(display.ticking);
    tickAfter(1s);
    EXPECT_EQ(display.shown(), "0.00.00.0");
    EXPECT_FALSE(sw.running());
}

TEST_F(StopwatchTest, PauseHoldsAndStartContinues)
{
    start();
    run(123);
    pause();
    EXPECT_EQ(display.shown(), "0.00.12.3");
    EXPECT_FALSE(display.ticking);
    tickAfter(1min);
    EXPECT_EQ(display.shown(), "0.00.12.3");
    start();
    run(7);
    EXPECT_EQ(display.shown(), "0.00.13.0");
}

TEST_F(StopwatchTest, StartTwiceNeitherRunsFasterNorRestartsTheTenth)
{
    start();
    now += 60ms;
    // If this restarted the tenth, the tick 40 ms later would still show 0.00.00.0.
    start();
    const int writes = display.tickingWrites;
    tickAfter(40ms); // 100 ms since the first «старт»
    EXPECT_EQ(display.shown(), "0.00.00.1");
    run(9);
    EXPECT_EQ(display.shown(), "0.00.01.0");
    EXPECT_EQ(display.tickingWrites, writes);
}

TEST_F(StopwatchTest, ResetWhileRunningAndWhileStopped)
{
    // Both passes share one stopwatch, so the reset that ends the first pass gives the second a
    // zeroed start.
    for (bool whileRunning : {true, false}) {
        SCOPED_TRACE(whileRunning ? "running" : "stopped");
        start();
        run(77);
        if (!whileRunning)
            pause();
        sw.reset();
        EXPECT_EQ(display.shown(), "0.00.00.0");
        EXPECT_FALSE(display.ticking);
        EXPECT_FALSE(sw.running());
        // A part-tenth run before the reset is gone too.
        start();
        // One millisecond short of a tenth: even 1 ms carried over the reset would show 0.00.00.1.
        tickAfter(99ms);
        EXPECT_EQ(display.shown(), "0.00.00.0");
        sw.reset();
    }
}

struct PacingCase {
    // Becomes part of the test's name, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char* name;
    std::vector<std::chrono::milliseconds> tickGaps; // time between ticks, from «старт»
    const char* shown;
};
class Pacing : public StopwatchTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, ShowsRunningTimeNeverAhead)
{
    start();
    for (auto gap : GetParam().tickGaps)
        tickAfter(gap);
    EXPECT_EQ(display.shown(), GetParam().shown);
}

// Gaps add up before tenths are cut: 350 + 350 + 300 ms gives 1.0 s, though no single gap is a
// whole number of tenths. For the clock set back, 500 ms counts, −200 ms counts as zero, and the
// next 100 ms is measured from the earlier reading, giving 0.6 s and not 0.4 s.
INSTANTIATE_TEST_SUITE_P(Stopwatch, Pacing,
                         ::testing::Values(PacingCase{"lateTickCatchesUp", {100ms, 100ms, 2000ms}, "0.00.02.2"},
                                           PacingCase{"earlyTickDoesNotRunAhead", {99ms}, "0.00.00.0"},
                                           PacingCase{"earlyThenOnTime", {99ms, 1ms}, "0.00.00.1"},
                                           PacingCase{"slowTimerKeepsRealTime",
                                                      std::vector<std::chrono::milliseconds>(10, 150ms), "0.00.01.5"},
                                           PacingCase{"mergedTicks", {350ms, 350ms, 300ms}, "0.00.01.0"},
                                           PacingCase{
                                               "clockGoingBackCountsNothing", {500ms, -200ms, 100ms}, "0.00.00.6"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopwatchTest, ManyShortPausesLoseNoTime)
{
    // 300 runs of 30 ms each with pauses between: 9 s of running time.
    for (int i = 0; i < 300; ++i) {
        // Each run is shorter than a tenth, so the total is reached only if pause keeps the 30 ms
        // for the next run.
        start();
        now += 30ms;
        pause();
        now += 500ms;
    }
    EXPECT_EQ(display.shown(), "0.00.09.0");
}

TEST_F(StopwatchTest, PauseFirstCatchesUpToTheClick)
{
    start();
    now += 1250ms; // the ticks never came
    // Pausing counts up to its own instant: 1250 ms shows as twelve tenths, and 50 ms is left
    // over.
    pause();
    EXPECT_EQ(display.shown(), "0.00.01.2");
    start();
    tickAfter(50ms); // with the kept 50 ms, one more tenth is due
    EXPECT_EQ(display.shown(), "0.00.01.3");
}

} // namespace
} // namespace fd::stopwatch
