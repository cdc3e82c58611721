#pragma once
// The stopwatch: six digit counters with their carries, paced by a monotonic
// clock so the shown time keeps up with real running time even when ticks
// come late or are merged.

#include <chrono>

namespace fd::stopwatch {

// The digit cells, in the order a tick shows them.
enum class Cell { Img_s_01, Img_se, Img_sd, Img_me, Img_md, Img_he };

class StopwatchView {
public:
    virtual ~StopwatchView() = default;
    // The cell shows glyph d; showing the glyph it already shows must cost nothing.
    virtual void ShowDigit(Cell cell, int d) = 0;
    virtual void setTimerEnabled(bool enabled) = 0;
};

// A monotonic clock; the stopwatch never reads one of its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::nanoseconds now() const = 0;
};

inline constexpr std::chrono::nanoseconds Tenth = std::chrono::milliseconds(100);

class Stopwatch {
public:
    Stopwatch(StopwatchView& view, const Clock& clock) : view_(view), clock_(clock) {}

    void zero();               // set the counters to 0; the cells show 0 already
    void Timer1Timer();        // one tick of the display timer
    void SpeedButton1Click();  // "старт"
    void SpeedButton2Click();  // "пауза"
    void Button3Click();       // "сброс"
    void reset();              // the reset "сброс", "повторить" and the 10-hour limit share

    bool running() const { return running_; }

    int Tenths = 0;
    int SecOnes = 0;
    int SecTens = 0;
    int MinOnes = 0;
    int MinTens = 0;
    int Hours = 0;

private:
    // One tenth with its carries; false when it crossed 9.59.59.9 and reset.
    bool step();
    void catchUp();
    void showAll();

    StopwatchView& view_;
    const Clock& clock_;
    bool running_ = false;
    std::chrono::nanoseconds mark_{};   // clock reading up to which running time is counted
    std::chrono::nanoseconds credit_{}; // counted running time not yet shown, below one tenth
};

} // namespace fd::stopwatch
