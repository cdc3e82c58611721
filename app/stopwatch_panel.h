#pragma once
// The stopwatch on screen, the box «секундомер»: six seven-segment digit cells
// with their captions and dots, «старт», «пауза», «сброс», and the timer whose
// ticks bring the display up to the time of the clock it is given.

#include "look.h"
#include "picture_box.h"
#include "pictures.h"
#include "screen_reader.h"
#include "stopwatch.h"

#include <array>
#include <functional>

class QFrame;
class QKeyEvent;
class QTimer;
class QToolButton;

namespace fd::app {

// A monotonic clock reading; the program's is std::chrono::steady_clock, tests bring their own.
using Clock = std::function<stopwatch::Instant()>;
stopwatch::Instant steadyNow();

// One digit of the display. Showing the digit it already shows touches nothing.
class DigitCell : public PictureBox {
    Q_OBJECT
public:
    explicit DigitCell(QWidget* parent);
    void showDigit(int d, const QImage& glyph);
    int digit() const { return digit_; }

private:
    int digit_ = 0;
};

// Looks like a group box, yet is one control of its own: with focus it takes
// Space, which a QGroupBox keeps for its check box.
class StopwatchPanel : public QWidget, private stopwatch::StopwatchDisplay {
    Q_OBJECT
public:
    StopwatchPanel(QWidget* parent, Clock clock);
    ~StopwatchPanel() override;

    const stopwatch::Stopwatch& stopwatch() const { return stopwatch_; }
    // The time in words, «одна минута двадцать три и четыре десятых секунды», read when a screen reader asks.
    QString spokenTime() const;

    // What a screen reader hears for it when it takes focus: «секундомер» and the time.
    QString spokenName() const;
    // «секундомер», on its frame.
    QString title() const { return title_; }

public slots:
    // «старт», «пауза», «сброс»: each says the time to screen readers.
    void start();
    void pause();
    void reset();
    // Back to zero without a word: the drill's repeat says what happened itself.
    void zero();
    // What the timer runs every tick interval.
    void tick();

protected:
    // With focus (Tab after «повторить»), Space starts or pauses and Backspace resets.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createDisplay();
    void createButtons();
    const QImage& glyph(int d);

    // stopwatch::StopwatchDisplay
    void showTime(const stopwatch::Time& time) override;
    void setTicking(bool on) override;

    enum Place { Tenths, SecondsOnes, SecondsTens, MinutesOnes, MinutesTens, Hours, PlaceCount };
    QString title_;
    Clock clock_;
    QFrame* timeDisplay_ = nullptr;
    std::array<DigitCell*, PlaceCount> cells_{};
    std::array<QImage, assets::DigitCount> glyphs_;
    std::array<bool, assets::DigitCount> glyphLoaded_{};
    QTimer* ticker_ = nullptr;
    Announcer* announcer_ = nullptr;
    stopwatch::Stopwatch stopwatch_;
};

} // namespace fd::app
