// The stopwatch's counting, carries and pacing, on a clock the test moves by hand.
#include "stopwatch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace fd::stopwatch {
namespace {

using namespace std::chrono_literals;

class FakeClock : public Clock {
public:
    std::chrono::nanoseconds t = 1000h; // far from zero: nothing may assume a zero epoch
    std::chrono::nanoseconds now() const override { return t; }
};

class FakeView : public StopwatchView {
public:
    std::array<int, 6> cell{}; // indexed by Cell
    std::vector<Cell> order;   // every ShowDigit call since the last clear
    bool timer = false;
    int timerWrites = 0;

    void ShowDigit(Cell c, int d) override
    {
        cell[static_cast<int>(c)] = d;
        order.push_back(c);
    }
    void setTimerEnabled(bool on) override
    {
        timer = on;
        ++timerWrites;
    }
    // Hours.MinTens MinOnes.SecTens SecOnes.Tenths, as the pupil reads it.
    std::string shown() const
    {
        auto d = [&](Cell c) { return std::to_string(cell[static_cast<int>(c)]); };
        return d(Cell::Img_he) + "." + d(Cell::Img_md) + d(Cell::Img_me) + "." + d(Cell::Img_sd) +
               d(Cell::Img_se) + "." + d(Cell::Img_s_01);
    }
};

class StopwatchTest : public ::testing::Test {
protected:
    FakeClock clock;
    FakeView view;
    Stopwatch sw{view, clock};

    void SetUp() override { sw.zero(); }
    // n ticks exactly on time.
    void run(int tenths)
    {
        for (int i = 0; i < tenths; ++i) {
            clock.t += Tenth;
            sw.Timer1Timer();
        }
    }
    void setTime(int h, int m, int s, int tenths)
    {
        sw.Hours = h;
        sw.MinTens = m / 10;
        sw.MinOnes = m % 10;
        sw.SecTens = s / 10;
        sw.SecOnes = s % 10;
        sw.Tenths = tenths;
    }
};

struct CountCase {
    int tenths;
    const char* shown;
};
class Counting : public StopwatchTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counting, TicksCarryThroughEveryPlace)
{
    sw.SpeedButton1Click();
    run(GetParam().tenths);
    EXPECT_EQ(view.shown(), GetParam().shown);
    EXPECT_TRUE(view.timer);
}

INSTANTIATE_TEST_SUITE_P(Stopwatch, Counting,
                         ::testing::Values(CountCase{1, "0.00.00.1"}, CountCase{10, "0.00.01.0"},
                                           CountCase{600, "0.01.00.0"}, CountCase{36000, "1.00.00.0"},
                                           CountCase{359999, "9.59.59.9"}));

TEST_F(StopwatchTest, TickShowsEveryDigitInOrder)
{
    sw.SpeedButton1Click();
    view.order.clear();
    run(1);
    EXPECT_EQ(view.order, (std::vector<Cell>{Cell::Img_s_01, Cell::Img_se, Cell::Img_sd, Cell::Img_me,
                                             Cell::Img_md, Cell::Img_he}));
}

TEST_F(StopwatchTest, NeverStartsByItself)
{
    EXPECT_FALSE(sw.running());
    EXPECT_EQ(view.timerWrites, 0);
    clock.t += 5s;
    sw.Timer1Timer(); // a stray tick while stopped
    EXPECT_EQ(view.shown(), "0.00.00.0");
}

TEST_F(StopwatchTest, TenHourLimitStopsAndZeroesThenCountsAgain)
{
    setTime(9, 59, 59, 9);
    sw.SpeedButton1Click();
    run(1);
    EXPECT_EQ(view.shown(), "0.00.00.0");
    EXPECT_FALSE(view.timer);
    EXPECT_FALSE(sw.running());
    clock.t += 3s; // stopped time does not count
    sw.SpeedButton1Click();
    run(12);
    EXPECT_EQ(view.shown(), "0.00.01.2");
}

TEST_F(StopwatchTest, TenHourLimitAlsoWhenOneCatchUpCrossesIt)
{
    setTime(9, 59, 59, 5);
    sw.SpeedButton1Click();
    clock.t += 2s;
    sw.Timer1Timer();
    EXPECT_EQ(view.shown(), "0.00.00.0");
    EXPECT_FALSE(view.timer);
    clock.t += 1s;
    sw.Timer1Timer();
    EXPECT_EQ(view.shown(), "0.00.00.0");
}

TEST_F(StopwatchTest, PauseHoldsAndStartContinues)
{
    sw.SpeedButton1Click();
    run(123);
    sw.SpeedButton2Click();
    EXPECT_EQ(view.shown(), "0.00.12.3");
    EXPECT_FALSE(view.timer);
    clock.t += 1min;
    sw.Timer1Timer();
    EXPECT_EQ(view.shown(), "0.00.12.3");
    sw.SpeedButton1Click();
    run(7);
    EXPECT_EQ(view.shown(), "0.00.13.0");
}

TEST_F(StopwatchTest, StartTwiceNeitherRunsFasterNorRestartsTheTenth)
{
    sw.SpeedButton1Click();
    clock.t += 60ms;
    sw.SpeedButton1Click();
    const int writes = view.timerWrites;
    clock.t += 40ms; // 100 ms since the first "старт"
    sw.Timer1Timer();
    EXPECT_EQ(view.shown(), "0.00.00.1");
    run(9);
    EXPECT_EQ(view.shown(), "0.00.01.0");
    EXPECT_EQ(view.timerWrites, writes);
}

TEST_F(StopwatchTest, ResetWhileRunningAndWhileStopped)
{
    for (bool whileRunning : {true, false}) {
        SCOPED_TRACE(whileRunning ? "running" : "stopped");
        sw.SpeedButton1Click();
        run(77);
        if (!whileRunning)
            sw.SpeedButton2Click();
        view.order.clear();
        sw.Button3Click();
        EXPECT_EQ(view.shown(), "0.00.00.0");
        EXPECT_FALSE(view.timer);
        EXPECT_FALSE(sw.running());
        EXPECT_EQ(view.order.size(), 6u);
        // A part-tenth run before the reset is gone too.
        sw.SpeedButton1Click();
        clock.t += 99ms;
        sw.Timer1Timer();
        EXPECT_EQ(view.shown(), "0.00.00.0");
        sw.Button3Click();
    }
}

struct PacingCase {
    const char* name;
    std::vector<std::chrono::milliseconds> tickGaps; // time between ticks, from "старт"
    const char* shown;
};
class Pacing : public StopwatchTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, ShowsRunningTimeNeverAhead)
{
    sw.SpeedButton1Click();
    for (auto gap : GetParam().tickGaps) {
        clock.t += gap;
        sw.Timer1Timer();
    }
    EXPECT_EQ(view.shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Stopwatch, Pacing,
    ::testing::Values(PacingCase{"lateTickCatchesUp", {100ms, 100ms, 2000ms}, "0.00.02.2"},
                      PacingCase{"earlyTickDoesNotRunAhead", {99ms}, "0.00.00.0"},
                      PacingCase{"earlyThenOnTime", {99ms, 1ms}, "0.00.00.1"},
                      PacingCase{"slowTimerKeepsRealTime", std::vector<std::chrono::milliseconds>(10, 150ms),
                                 "0.00.01.5"},
                      PacingCase{"mergedTicks", {350ms, 350ms, 300ms}, "0.00.01.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopwatchTest, ManyShortPausesLoseNoTime)
{
    // 300 runs of 30 ms each with pauses between: 9 s of running time.
    for (int i = 0; i < 300; ++i) {
        sw.SpeedButton1Click();
        clock.t += 30ms;
        sw.SpeedButton2Click();
        clock.t += 500ms;
    }
    EXPECT_EQ(view.shown(), "0.00.09.0");
}

TEST_F(StopwatchTest, PauseFirstCatchesUpToTheClick)
{
    sw.SpeedButton1Click();
    clock.t += 1250ms; // the ticks never came
    sw.SpeedButton2Click();
    EXPECT_EQ(view.shown(), "0.00.01.2");
    sw.SpeedButton1Click();
    clock.t += 50ms; // with the kept 50 ms, one more tenth is due
    sw.Timer1Timer();
    EXPECT_EQ(view.shown(), "0.00.01.3");
}

} // namespace
} // namespace fd::stopwatch
