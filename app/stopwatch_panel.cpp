#include "stopwatch_panel.h"

#include "control_names.h"
#include "screen_reader.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace fd::app {
namespace {

const QSize DigitSize(assets::DigitSize.width, assets::DigitSize.height);
constexpr int DigitTop = 42;

QToolButton* makeButton(QWidget* parent, const QString& caption, int left, Control name)
{
    auto* button = new QToolButton(parent);
    nameAs(button, name);
    button->setText(caption);
    button->setGeometry(left, 94, 65, 25);
    button->setFont(lessonFont(Face::Sans, 16));
    button->setFocusPolicy(Qt::NoFocus); // the keys stay the drill's
    return button;
}

} // namespace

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
    if (d == digit_)
        return;
    digit_ = d;
    setPlaceholder(QString::number(d), DigitSize);
    setPicture(glyph);
}

StopwatchPanel::StopwatchPanel(QWidget* parent, Clock clock)
    : LessonBox(QStringLiteral("секундомер"), parent), clock_(std::move(clock)), stopwatch_(*this)
{
    nameAs(this, Control::StopwatchBox);
    setGeometry(760, 398, 231, 129);
    createDisplay();
    createButtons();
    setFocusPolicy(Qt::TabFocus); // the one way to the stopwatch without a mouse
    describeAs(this, QAccessible::Grouping, [this] { return spokenName(); },
               QStringLiteral("Пробел, старт или пауза. Забой, сброс."));
    announcer_ = new Announcer(this);

    ticker_ = new QTimer(this);
    nameAs(ticker_, Control::Ticker);
    ticker_->setInterval(stopwatch::TickInterval);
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
    timeDisplay_ = new Shape(this, Shape::Kind::RoundRect, colour::DisplayLine, palette().color(QPalette::Button));
    nameAs(timeDisplay_, Control::TimeDisplay);
    timeDisplay_->setGeometry(8, 22, 215, 70);
    describeAs(timeDisplay_, QAccessible::StaticText, [this] { return spokenTime(); }, spoken::TimeDisplayDescription);

    const QFont sans16 = lessonFont(Face::Sans, 16);
    const QFont serif61 = lessonFont(Face::Serif, 61);
    auto caption = [&](const QString& text, int left, Control name) {
        nameAs(lessonLabel(this, text, sans16, {left, 20}), name);
    };
    auto dot = [&](QPoint at, Control name) {
        QLabel* l = lessonLabel(this, QStringLiteral("."), serif61, at, true);
        nameAs(l, name);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->resize(15, 69);
    };
    const QImage& zero = glyph(0);
    auto cell = [&](Place place, int left, Control name) {
        auto* c = new DigitCell(this);
        nameAs(c, name);
        c->move(left, DigitTop);
        c->setPicture(zero);
        cells_[place] = c;
    };
    caption(QStringLiteral("час"), 16, Control::HoursCaption);
    caption(QStringLiteral("мин"), 68, Control::MinutesCaption);
    caption(QStringLiteral("сек"), 134, Control::SecondsCaption);
    cell(Hours, 16, Control::HoursDigit);
    dot({40, 34}, Control::HoursDot); // 8 px lower than the other two
    cell(Tenths, 185, Control::TenthsDigit);
    dot({170, 26}, Control::SecondsDot);
    cell(SecondsTens, 120, Control::SecondsTensDigit);
    cell(SecondsOnes, 146, Control::SecondsOnesDigit);
    dot({105, 26}, Control::MinutesDot);
    cell(MinutesTens, 55, Control::MinutesTensDigit);
    cell(MinutesOnes, 81, Control::MinutesOnesDigit);
}

void StopwatchPanel::createButtons()
{
    connect(makeButton(this, QStringLiteral("старт"), 8, Control::Start), &QToolButton::clicked, this,
            &StopwatchPanel::start);
    connect(makeButton(this, QStringLiteral("пауза"), 83, Control::Pause), &QToolButton::clicked, this,
            &StopwatchPanel::pause);
    connect(makeButton(this, QStringLiteral("сброс"), 158, Control::Reset), &QToolButton::clicked, this,
            &StopwatchPanel::reset);
}

const QImage& StopwatchPanel::glyph(int d)
{
    // Loaded when first shown: a stopwatch nobody starts needs only the 0.
    const auto i = static_cast<std::size_t>(d);
    if (!glyphLoaded_[i]) {
        glyphLoaded_[i] = true;
        glyphs_[i] = loadPicture(assets::DigitPictures[i]);
    }
    return glyphs_[i];
}

QString StopwatchPanel::spokenTime() const { return spoken::time(stopwatch_.time()); }

QString StopwatchPanel::spokenName() const { return QStringLiteral("Секундомер, ") + spokenTime(); }

void StopwatchPanel::start()
{
    stopwatch_.start(clock_());
    announcer_->say(QStringLiteral("Старт, ") + spokenTime() + QLatin1Char('.'));
}

void StopwatchPanel::pause()
{
    stopwatch_.pause(clock_());
    announcer_->say(QStringLiteral("Пауза, ") + spokenTime() + QLatin1Char('.'));
}

void StopwatchPanel::reset()
{
    stopwatch_.reset();
    announcer_->say(QStringLiteral("Сброс, ") + spokenTime() + QLatin1Char('.'));
}

void StopwatchPanel::zero() { stopwatch_.reset(); }

bool StopwatchPanel::event(QEvent* event)
{
    // A group box takes Space for its check box before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    return LessonBox::event(event);
}

void StopwatchPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier) {
        LessonBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space: stopwatch_.running() ? pause() : start(); break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: reset(); break;
    default: LessonBox::keyPressEvent(event); // the drill's keys go on to the window
    }
}

void StopwatchPanel::tick() { stopwatch_.tick(clock_()); }

void StopwatchPanel::showTime(const stopwatch::Time& t)
{
    const int digits[PlaceCount] = {t.tenths, t.seconds % 10, t.seconds / 10, t.minutes % 10, t.minutes / 10, t.hours};
    for (int place = 0; place < PlaceCount; ++place)
        cells_[static_cast<std::size_t>(place)]->showDigit(digits[place], glyph(digits[place]));
}

void StopwatchPanel::setTicking(bool on)
{
    if (on && !ticker_->isActive())
        ticker_->start(); // a running period is not restarted
    else if (!on)
        ticker_->stop();
}

} // namespace fd::app
