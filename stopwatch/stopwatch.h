#pragma once
// The stopwatch: counts tenths of a second up to 9:59:59.9 while running, and
// keeps the shown time on real running time: every call brings the time of
// the monotonic clock it is handed, so ticks that come late or merged lose
// nothing. Reads no clock of its own. Standard library only.

#include <chrono>

namespace fd::stopwatch {

// A reading of a monotonic clock; only differences between readings count.
using Instant = std::chrono::nanoseconds;

inline constexpr std::chrono::milliseconds TickInterval{100}; // one tenth: how often the display is due

// The time shown, as the display reads it.
struct Time {
    int hours = 0;   // 0..9
    int minutes = 0; // 0..59
    int seconds = 0; // 0..59
    int tenths = 0;  // 0..9
    friend bool operator==(const Time&, const Time&) = default;
};

class StopwatchDisplay {
public:
    virtual ~StopwatchDisplay() = default;
    virtual void showTime(const Time& time) = 0;
    // Whether the display should deliver ticks (every TickInterval).
    virtual void setTicking(bool on) = 0;
};

class Stopwatch {
public:
    explicit Stopwatch(StopwatchDisplay& display) : display_(display) {}

    // «старт». While running, a second start changes nothing: the current tenth runs on.
    void start(Instant now);
    // «пауза»: the time up to now is shown and kept; start goes on from it.
    void pause(Instant now);
    // «сброс», also run by the drill's repeat: stopped at zero.
    void reset();
    // The display's regular tick. Ignored while stopped (a tick queued before a pause).
    void tick(Instant now);

    bool running() const { return running_; }
    Time time() const;

    // The time after which the stopwatch starts again from zero, stopped.
    static constexpr int Limit = 10 * 60 * 60 * 10; // tenths in ten hours

private:
    // Turns the running time since the last reading into tenths; the part of a
    // tenth that is left over is kept, so nothing is lost and nothing runs ahead.
    void catchUp(Instant now);

    StopwatchDisplay& display_;
    bool running_ = false;
    int tenths_ = 0;   // the time shown, in tenths
    Instant mark_{};   // the clock reading up to which running time is counted
    Instant credit_{}; // counted running time not yet shown, below one tenth
};

} // namespace fd::stopwatch
