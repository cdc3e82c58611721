/*
 * Turns clock readings into a count of whole tenths. start() sets the mark, and tick() and pause()
 * pass later readings to catchUp(), then show the result unless the limit has reset the count.
 */
#include "stopwatch.h"

namespace fd::stopwatch {

Time Stopwatch::time() const { return {tenths_ / 36000, tenths_ / 600 % 60, tenths_ / 10 % 60, tenths_ % 10}; }

void Stopwatch::catchUp(Instant now)
{
    // A reading older than the mark adds nothing.
    if (now > mark_)
        credit_ += now - mark_;
    mark_ = now;
    const auto due = credit_ / TickInterval;
    // After 250 ms, due is 2 and 50 ms stay in credit_.
    credit_ -= due * TickInterval;
    if (tenths_ + due >= Limit) {
        reset(); // past 9:59:59.9: stopped at zero
        return;
    }
    tenths_ += static_cast<int>(due);
}

void Stopwatch::start(Instant now)
{
    if (running_)
        return;
    running_ = true;
    mark_ = now;
    display_.setTicking(true);
}

void Stopwatch::pause(Instant now)
{
    if (!running_)
        return;
    catchUp(now);
    if (!running_)
        return; // the limit reset it
    display_.showTime(time());
    running_ = false;
    display_.setTicking(false);
}

void Stopwatch::reset()
{
    running_ = false;
    display_.setTicking(false);
    tenths_ = 0;
    credit_ = {};
    display_.showTime(time());
}

void Stopwatch::tick(Instant now)
{
    if (!running_)
        return;
    catchUp(now);
    if (running_)
        display_.showTime(time());
}

} // namespace fd::stopwatch
