#include "stopwatch.h"

namespace fd::stopwatch {

void Stopwatch::zero()
{
    Tenths = SecOnes = SecTens = MinOnes = MinTens = Hours = 0;
    credit_ = {};
}

bool Stopwatch::step()
{
    ++Tenths;
    if (Tenths == 10) {
        Tenths = 0;
        ++SecOnes;
    }
    if (SecOnes == 10) {
        SecOnes = 0;
        ++SecTens;
    }
    if (SecTens == 6) {
        SecTens = 0;
        ++MinOnes;
    }
    if (MinOnes == 10) {
        MinOnes = 0;
        ++MinTens;
    }
    if (MinTens == 6) {
        MinTens = 0;
        ++Hours;
    }
    if (Hours == 10) {
        reset();
        return false;
    }
    return true;
}

// Turns the running time since the last mark into steps; the part of a tenth
// that is left over is kept, so nothing is lost and nothing runs ahead.
void Stopwatch::catchUp()
{
    const auto now = clock_.now();
    if (now > mark_)
        credit_ += now - mark_;
    mark_ = now;
    while (running_ && credit_ >= Tenth) {
        credit_ -= Tenth;
        if (!step())
            break;
    }
}

void Stopwatch::showAll()
{
    view_.ShowDigit(Cell::Img_s_01, Tenths);
    view_.ShowDigit(Cell::Img_se, SecOnes);
    view_.ShowDigit(Cell::Img_sd, SecTens);
    view_.ShowDigit(Cell::Img_me, MinOnes);
    view_.ShowDigit(Cell::Img_md, MinTens);
    view_.ShowDigit(Cell::Img_he, Hours);
}

void Stopwatch::Timer1Timer()
{
    if (!running_)
        return; // a tick queued before a pause or reset
    catchUp();
    showAll();
}

void Stopwatch::SpeedButton1Click()
{
    if (running_)
        return; // the current tenth runs on undisturbed
    running_ = true;
    mark_ = clock_.now();
    view_.setTimerEnabled(true);
}

void Stopwatch::SpeedButton2Click()
{
    if (!running_)
        return;
    catchUp();
    showAll();
    running_ = false;
    view_.setTimerEnabled(false);
}

void Stopwatch::Button3Click() { reset(); }

void Stopwatch::reset()
{
    running_ = false;
    view_.setTimerEnabled(false);
    zero();
    for (Cell cell : {Cell::Img_s_01, Cell::Img_se, Cell::Img_sd, Cell::Img_me, Cell::Img_md, Cell::Img_he})
        view_.ShowDigit(cell, 0);
}

} // namespace fd::stopwatch
