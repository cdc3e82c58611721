/*
 * Builds the stopwatch's box and connects its controls to the stopwatch object that keeps the
 * time. Buttons and keys lead to the same start, pause and reset, which pass on a clock reading
 * where one is needed and then announce the outcome. While the timer runs, each timeout hands the
 * stopwatch a fresh reading. Times to display come in through showTime, which spreads them over
 * six digit cells, and setTicking switches the timer. The spoken name and time are composed from
 * the stopwatch whenever they are read, not from the cells.
 */
#include "stopwatch_panel.h"

#include "control_names.h"
#include "screen_reader.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace fd::app {
namespace {

constexpr QSize DigitSize(assets::DigitSize.width, assets::DigitSize.height);
constexpr Control DigitControls[] = {Control::HoursDigit,       Control::MinutesTensDigit, Control::MinutesOnesDigit,
                                     Control::SecondsTensDigit, Control::SecondsOnesDigit, Control::TenthsDigit};
// Cells are moved to their places but not resized to them, so a place of another size in the form
// has to stop the build.
static_assert(std::ranges::all_of(DigitControls, [](Control c) { return rectOf(c).size() == DigitSize; }),
              "app/form.json: each digit's place is its glyph's size");

QToolButton* makeButton(QWidget* parent, const QString& caption, Control name)
{
    auto* button = new QToolButton(parent);
    nameAs(button, name);
    button->setText(caption);
    button->setGeometry(rectOf(name));
    button->setFont(lessonFont(Face::Sans, 16));
    button->setFocusPolicy(Qt::NoFocus); // the keys stay the drill's
    return button;
}

} // namespace

// A steady clock does not jump when the system's time is set, so a running measurement is not
// disturbed.
stopwatch::Instant steadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

DigitCell::DigitCell(QWidget* parent) : PictureBox(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // glyphs cover their cell: nothing beneath to repaint
    setFont(lessonFont(Face::Sans, 24));
    setPlaceholder(QStringLiteral("0"), DigitSize); // without its glyph the digit is still shown, as text
    markDecorative(this);                           // the time is spoken whole, by the display behind the cells
}

void DigitCell::showDigit(int d, const QImage& glyph)
{
    // An unchanged digit costs no repaint, which matters because showTime passes all six digits
    // each time.
    if (d == digit_)
        return;
    digit_ = d;
    setPlaceholder(QString::number(d), DigitSize);
    setPicture(glyph);
}

// The stopwatch is given this panel before the body below runs. showTime needs the cells and
// setTicking needs the timer, so neither may be called until both have been made.
StopwatchPanel::StopwatchPanel(QWidget* parent, Clock clock)
    : QWidget(parent), title_(QStringLiteral("секундомер")), clock_(std::move(clock)), stopwatch_(*this)
{
    setFont(lessonFont(Face::Sans, 16));
    paintWhite(this);
    nameAs(this, Control::StopwatchBox);
    setGeometry(rectOf(Control::StopwatchBox));
    createDisplay();
    createButtons();
    setFocusPolicy(Qt::TabFocus); // the one way to the stopwatch without a mouse
    describeAs(this, QAccessible::Grouping, [this] { return spokenName(); },
               spoken::StopwatchKeys);
    announcer_ = new Announcer(this);

    ticker_ = new QTimer(this);
    nameAs(ticker_, Control::Ticker);
    ticker_->setInterval(stopwatch::TickInterval);
    // Qt's default coarse timer may be off by some five per cent of the interval; a precise one
    // keeps the tenths changing evenly.
    ticker_->setTimerType(Qt::PreciseTimer);
    connect(ticker_, &QTimer::timeout, this, &StopwatchPanel::tick);
}

StopwatchPanel::~StopwatchPanel()
{
    // Their names read this panel, which is going now; their QWidget parts go later.
    stopDescribing(timeDisplay_);
    stopDescribing(this);
}

// In creation order: a later widget lies above an earlier one.
void StopwatchPanel::createDisplay()
{
    // Made before the captions, dots and cells, which are its siblings and not its children, so
    // that it lies beneath them all.
    timeDisplay_ = roundedPanel(this, colour::DisplayLine, palette().color(QPalette::Button));
    nameAs(timeDisplay_, Control::TimeDisplay);
    timeDisplay_->setGeometry(rectOf(Control::TimeDisplay));
    describeAs(
        timeDisplay_, QAccessible::StaticText, [this] { return spokenTime(); }, spoken::TimeDisplayDescription);

    const QFont sans16 = lessonFont(Face::Sans, 16);
    const QFont serif61 = lessonFont(Face::Serif, 61);
    auto caption = [&](const QString& text, Control name) {
        nameAs(lessonLabel(this, text, sans16, positionOf(name)), name);
    };
    auto dot = [&](Control name) {
        QLabel* l = lessonLabel(this, QStringLiteral("."), serif61, positionOf(name), true);
        nameAs(l, name);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The label takes the size of its place in the form instead of the size of its text.
        l->resize(rectOf(name).size());
    };
    const QImage& zero = glyph(0);
    auto cell = [&](Place place, Control name) {
        auto* c = new DigitCell(this);
        nameAs(c, name);
        c->move(positionOf(name));
        c->setPicture(zero);
        // Filed under its place, the index by which showTime finds the cell again.
        cells_[place] = c;
    };
    caption(QStringLiteral("час"), Control::HoursCaption);
    caption(QStringLiteral("мин"), Control::MinutesCaption);
    caption(QStringLiteral("сек"), Control::SecondsCaption);
    // The order of these calls settles what covers what. The seconds dot, for instance, comes
    // after the tenths digit and before the seconds digits, so it lies above the former and below
    // the latter. Regrouping the calls by kind would change the overlaps.
    cell(Hours, Control::HoursDigit);
    dot(Control::HoursDot); // lower than the other two
    cell(Tenths, Control::TenthsDigit);
    dot(Control::SecondsDot);
    cell(SecondsTens, Control::SecondsTensDigit);
    cell(SecondsOnes, Control::SecondsOnesDigit);
    dot(Control::MinutesDot);
    cell(MinutesTens, Control::MinutesTensDigit);
    cell(MinutesOnes, Control::MinutesOnesDigit);
}

void StopwatchPanel::createButtons()
{
    connect(makeButton(this, QStringLiteral("старт"), Control::Start), &QToolButton::clicked, this,
            &StopwatchPanel::start);
    connect(makeButton(this, QStringLiteral("пауза"), Control::Pause), &QToolButton::clicked, this,
            &StopwatchPanel::pause);
    connect(makeButton(this, QStringLiteral("сброс"), Control::Reset), &QToolButton::clicked, this,
            &StopwatchPanel::reset);
}

const QImage& StopwatchPanel::glyph(int d)
{
    // Loaded when first shown: a stopwatch nobody starts needs only the 0.
    const auto i = static_cast<std::size_t>(d);
    // The flag is set before loading, so a picture that fails to load is not tried again at every
    // tick; the cell then has its text placeholder to show. The argument is used as an index
    // unchecked and must be a digit from 0 to 9.
    if (!glyphLoaded_[i]) {
        glyphLoaded_[i] = true;
        glyphs_[i] = loadPicture(assets::DigitPictures[i]);
    }
    return glyphs_[i];
}

QString StopwatchPanel::spokenTime() const { return spoken::time(stopwatch_.time()); }

QString StopwatchPanel::spokenName() const { return spoken::stopwatchName(stopwatch_.time()); }

void StopwatchPanel::start()
{
    // The stopwatch is started first and its time read afterwards, so the phrase gives the time as
    // it stands after the change. Pause and reset keep the same order.
    stopwatch_.start(clock_());
    announcer_->say(spoken::stopwatch(words::StopwatchEvent::Start, stopwatch_.time()));
}

void StopwatchPanel::pause()
{
    stopwatch_.pause(clock_());
    announcer_->say(spoken::stopwatch(words::StopwatchEvent::Pause, stopwatch_.time()));
}

void StopwatchPanel::reset()
{
    stopwatch_.reset();
    announcer_->say(spoken::stopwatch(words::StopwatchEvent::Reset, stopwatch_.time()));
}

// The same reset as the button's, but without an announcement.
void StopwatchPanel::zero() { stopwatch_.reset(); }

void StopwatchPanel::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is let through, so Delete on the keypad works like the ordinary key.
    // With another modifier, as in Ctrl+Space, the key goes to QWidget, which ignores it and so
    // lets it pass to the parent.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // One key both starts and pauses, depending on whether the stopwatch is running.
    case Qt::Key_Space: stopwatch_.running() ? pause() : start(); break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: reset(); break;
    default: QWidget::keyPressEvent(event); // the drill's keys go on to the window
    }
}

void StopwatchPanel::paintEvent(QPaintEvent*) { paintAsLessonBox(this, title_); }

// The clock is read anew at each timeout instead of adding up intervals, so a late timeout is not
// counted as a full one.
void StopwatchPanel::tick() { stopwatch_.tick(clock_()); }

void StopwatchPanel::showTime(const stopwatch::Time& t)
{
    // Listed in the order of the places that index the cells, from tenths up to hours. A time of
    // 1:23:45 and 6 tenths gives 6, 5, 4, 3, 2, 1. The hours are not split, so they must be a
    // single digit.
    const int digits[PlaceCount] = {t.tenths, t.seconds % 10, t.seconds / 10, t.minutes % 10, t.minutes / 10, t.hours};
    for (int place = 0; place < PlaceCount; ++place)
        cells_[static_cast<std::size_t>(place)]->showDigit(digits[place], glyph(digits[place]));
}

// May be called repeatedly with the same value. Starting an active QTimer would begin its interval
// again and put off the next tick; stopping an idle one does nothing.
void StopwatchPanel::setTicking(bool on)
{
    if (on && !ticker_->isActive())
        ticker_->start(); // a running period is not restarted
    else if (!on)
        ticker_->stop();
}

} // namespace fd::app
