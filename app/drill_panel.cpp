#include "drill_panel.h"

#include "control_names.h"
#include "form_page.h"
#include "look.h"
#include "markup_tokens.h"
#include "picture_box.h"
#include "screen_fit.h"
#include "screen_reader.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace fd::app {
namespace {

// The picture sits in its frame with the same margin on every side.
constexpr QRect FrameDesign = rectOf(Control::TaskFrame);
constexpr int FrameMargin = positionOf(Control::TaskPicture).x() - FrameDesign.x();
static_assert(FrameDesign.marginsRemoved({FrameMargin, FrameMargin, FrameMargin, FrameMargin}) ==
                  QRect(positionOf(Control::TaskPicture), QSize(FormPage.width, FormPage.maxHeight)),
              "app/form.json: the task picture has the same margin to its frame on every side");

const QString HeadingWord = QStringLiteral("Задание  "); // two spaces before the number
const QString TaskBoxTitle = QStringLiteral("задания");
const QString RightBoxTitle = QStringLiteral("выполнено");
const QString WrongBoxTitle = QStringLiteral("ошибки");
const QString WrongText = QStringLiteral("неверно");
const QString NotDoneText = QStringLiteral("не выполнено "); // with its trailing space

// The hint: a pale note with a rounded outline. Under the page it is as wide as
// the page's frame, and no lower than the frame at its tallest, which keeps the
// line below it (the result kept on this computer) free; under a page too tall
// for it, it takes the answer box's strip under the verdict, left of «далее»:
// two lines of smaller text.
const QColor HintFill{255, 248, 220};
const QColor HintLine{222, 190, 110};
const QColor HintText{51, 40, 0};
constexpr int HintGap = 8;        // from the page's frame to the hint
constexpr int HintPixels = 18;    // its text under the page
constexpr int HintMinPixels = 11; // the smallest it is drawn in the answer box
constexpr int HintStripPixels = 13;
constexpr int HintMargin = 7;      // inside its outline, under the page
constexpr int HintStripMargin = 3; // and in the answer box
constexpr QRect AnswerBoxDesign = rectOf(Control::AnswerBox);
constexpr int HintLowest = FrameDesign.bottom(); // the frame's bottom at its tallest
// Under the verdict's line (its 24-pixel text), left of the column of «далее», inside the box's frame.
constexpr QRect HintStrip{AnswerBoxDesign.x() + 8, AnswerBoxDesign.y() + positionOf(Control::Verdict).y() + 30, 590,
                          AnswerBoxDesign.height() - positionOf(Control::Verdict).y() - 30 - 3};
static_assert(HintStrip.right() < AnswerBoxDesign.x() + positionOf(Control::Next).x() &&
                  HintStrip.bottom() < AnswerBoxDesign.bottom() - 1 && HintStrip.left() > AnswerBoxDesign.left(),
              "app/form.json: the hint's strip lies inside the answer box, left of «далее», «повторить», «закрыть»");
static_assert(HintStrip.top() > AnswerBoxDesign.y() + rectOf(Control::Answer1).bottom(),
              "app/form.json: the hint's strip lies below the answer buttons");

QPushButton* makeButton(QWidget* parent, const QString& caption, const QFont& font, Control name)
{
    auto* button = new QPushButton(caption, parent);
    nameAs(button, name);
    button->setGeometry(rectOf(name));
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

void setTextColour(QLabel* label, QColor colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

DrillPanel::DrillPanel(QWidget* window, std::vector<drill::Task> tasks, TaskPictures pictures, drill::Shuffle shuffle)
    : QWidget(window), pictures_(std::move(pictures)), drill_(*this, std::move(tasks), shuffle)
{
    build();
}

DrillPanel::DrillPanel(QWidget* window, drill::TaskSource source, TaskPictures pictures, drill::Shuffle shuffle)
    : QWidget(window), pictures_(std::move(pictures)), drill_(*this, std::move(source), shuffle)
{
    build();
}

void DrillPanel::build()
{
    setGeometry(parentWidget()->rect());
    createTaskArea();
    createCounters();
    createAnswerBox();
    describeForScreenReaders();
    announcer_ = new Announcer(this);
    drill_.start();
    collected_.clear(); // the start is read once the window is up: sayTask()
    answerButton(1)->setFocus();
}

// In creation order: a later widget lies above an earlier one.
void DrillPanel::createTaskArea()
{
    heading_ =
        lessonLabel(this, QStringLiteral("Задание 1"), lessonFont(Face::Unicode, 24), positionOf(Control::Heading));
    nameAs(heading_, Control::Heading);

    taskFrame_ = outlinedBox(this, colour::FrameLine, colour::White);
    nameAs(taskFrame_, Control::TaskFrame);
    taskFrame_->setGeometry(FrameDesign);

    taskPicture_ = new PictureBox(this);
    nameAs(taskPicture_, Control::TaskPicture);
    taskPicture_->setAttribute(Qt::WA_OpaquePaintEvent); // a picture or its placeholder covers it all
    describeAs(taskPicture_, QAccessible::Graphic);
    taskPicture_->setFont(lessonFont(Face::Unicode, 16));
    taskPicture_->move(positionOf(Control::TaskPicture));
}

void DrillPanel::createCounters()
{
    const QFont digits = lessonFont(Face::Unicode, 32);
    auto counter = [&](const QString& title, Control box, Control label) {
        QGroupBox* group = lessonBox(title, this);
        nameAs(group, box);
        group->setGeometry(rectOf(box));
        QLabel* value = lessonLabel(group, QStringLiteral("0"), digits, positionOf(label));
        nameAs(value, label);
        return value;
    };
    // The boxes overlap by a pixel row; the later one is drawn on top.
    taskCounter_ = counter(TaskBoxTitle, Control::TaskBox, Control::TaskCounter);
    wrongCounter_ = counter(WrongBoxTitle, Control::WrongBox, Control::WrongCounter);
    rightCounter_ = counter(RightBoxTitle, Control::RightBox, Control::RightCounter);
}

void DrillPanel::createAnswerBox()
{
    const QFont unicode24 = lessonFont(Face::Unicode, 24);
    const QFont sans16 = lessonFont(Face::Sans, 16);

    QGroupBox* box = lessonBox(QStringLiteral("выбор ответа"), this);
    nameAs(box, Control::AnswerBox);
    box->setGeometry(rectOf(Control::AnswerBox));

    verdict_ = lessonLabel(box, QString(), unicode24, positionOf(Control::Verdict));
    nameAs(verdict_, Control::Verdict);
    setTextColour(verdict_, colour::Wrong);

    auto makeAnswer = [&](int n) {
        QPushButton* b = makeButton(box, QString::number(n), unicode24, answerControl(n));
        connect(b, &QPushButton::clicked, this, [this, n] { answer(n); });
        answerButtons_[static_cast<std::size_t>(n - 1)] = b;
    };
    makeAnswer(2);
    makeAnswer(3);
    makeAnswer(4);
    nextButton_ = makeButton(box, QStringLiteral("далее"), sans16, Control::Next);
    connect(nextButton_, &QPushButton::clicked, this, &DrillPanel::next);
    answerMark_ = outlinedBox(box, Qt::black, colour::Right);
    nameAs(answerMark_, Control::AnswerMark);
    answerMark_->setGeometry(rectOf(Control::AnswerMark));
    makeAnswer(1);
    repeatButton_ = makeButton(box, QStringLiteral("повторить"), sans16, Control::Repeat);
    repeatButton_->setEnabled(false);
    connect(repeatButton_, &QPushButton::clicked, this, &DrillPanel::repeat);
    closeButton_ = makeButton(box, QStringLiteral("закрыть"), sans16, Control::Close);
    closeButton_->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    connect(closeButton_, &QPushButton::clicked, this, &DrillPanel::closeRequested);

    setTabOrder(answerButton(1), answerButton(2));
    setTabOrder(answerButton(2), answerButton(3));
    setTabOrder(answerButton(3), answerButton(4));
    setTabOrder(answerButton(4), nextButton_);
    setTabOrder(nextButton_, repeatButton_);
}

// Keys do what a click does, through the very same click.
bool DrillPanel::takeKey(QKeyEvent* event)
{
    // Keypad digits and Enter count too; with Ctrl, Alt or Meta a key belongs to someone else.
    // A key that arrives after the window has closed answers nothing.
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) || !window()->isVisible())
        return false;
    switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4: answerButton(event->key() - Qt::Key_1 + 1)->click(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // After the last task Enter does nothing: a habitual Enter must not wipe the result.
        if (nextButton_->isEnabled())
            nextButton_->click();
        return true;
    default: return false;
    }
}

void DrillPanel::keyPressEvent(QKeyEvent* event)
{
    if (!takeKey(event))
        QWidget::keyPressEvent(event);
}

void DrillPanel::describeForScreenReaders()
{
    for (int n = 1; n <= drill::AnswerCount; ++n)
        answerButton(n)->setAccessibleName(spoken::answer(n));
    verdict_->setAccessibleDescription(spoken::VerdictDescription);
    verdict_->setAccessibleName(spoken::verdict(QString()));
    answerMark_->setAccessibleName(spoken::AnswerMark);
    // The counters' names follow their values (showCounts); start from what they show.
    taskCounter_->setAccessibleName(spoken::counter(TaskBoxTitle, 0));
    rightCounter_->setAccessibleName(spoken::counter(RightBoxTitle, 0));
    wrongCounter_->setAccessibleName(spoken::counter(WrongBoxTitle, 0));
}

QPushButton* DrillPanel::answerButton(int n) const { return answerButtons_[static_cast<std::size_t>(n - 1)]; }

void DrillPanel::answer(int n)
{
    markedRight_ = false;
    drill_.answer(n);
    if (markedRight_ && !drill_.finished())
        say(spoken::NextComesNext);
    sayCollected();
}

void DrillPanel::next()
{
    drill_.next();
    sayCollected();
}

void DrillPanel::repeat()
{
    drill_.repeat();
    emit repeated();
    sayCollected();
}

void DrillPanel::sayTask()
{
    // A pupil quicker than the start has heard what matters already.
    if (announcer_->lastPhrase().isEmpty())
        announcer_->say((first_.isEmpty() ? QString() : first_ + QLatin1Char(' ')) +
                        spoken::task(drill_.task(), drill_.taskCount()));
}

void DrillPanel::sayNow(const QString& phrase) { announcer_->say(phrase); }

void DrillPanel::say(const QString& phrase)
{
    if (!phrase.isEmpty())
        collected_ << phrase;
}

void DrillPanel::sayCollected()
{
    announcer_->say(collected_.join(QLatin1Char(' ')));
    collected_.clear();
}

void DrillPanel::showTask(const drill::Task& task)
{
    heading_->setText(HeadingWord + QString::number(task.number));
    heading_->adjustSize();
    // Loaded when shown, so only the task on show costs memory.
    // Without its picture the task is still there, in words.
    taskPicture_->setPlaceholder(QStringLiteral("Рисунок задания не удалось показать.\n\n") + spoken::writtenTask(task),
                                 pictures_.size(task));
    taskPicture_->setPicture(pictures_.picture(task));
    const QString words = spoken::task(task, drill_.taskCount());
    taskPicture_->setAccessibleName(words);
    say(words);
    taskFrame_->resize(taskFrame_->width(), taskPicture_->height() + 2 * FrameMargin);
    answerMark_->hide();
}

void DrillPanel::markAnswer(int n, bool right)
{
    markedRight_ = right;
    say(right ? spoken::Right : spoken::Wrong);
    answerMark_->show();
    answerMark_->move(answerButton(n)->x(), answerMark_->y());
    setFill(answerMark_, right ? colour::Right : colour::Wrong);
}

void DrillPanel::showVerdict(drill::Verdict verdict)
{
    const QString text = verdict == drill::Verdict::Wrong     ? WrongText
                         : verdict == drill::Verdict::NotDone ? NotDoneText
                                                              : QString();
    verdict_->setText(text);
    verdict_->adjustSize();
    if (const QString name = spoken::verdict(text); verdict_->accessibleName() != name)
        verdict_->setAccessibleName(name);
    else if (!text.isEmpty())
        announce(verdict_); // a second «неверно» is news too
    if (verdict == drill::Verdict::NotDone)
        say(spoken::NotDone);
}

void DrillPanel::showHint(const std::optional<drill::Hint>& hint)
{
    if (!hint) {
        if (hint_)
            hint_->hide();
        return;
    }
    if (!hint_) {
        hint_ = new QLabel(this);
        hint_->setObjectName(QStringLiteral("Lbl_hint"));
        hint_->setTextFormat(Qt::PlainText);
        hint_->setWordWrap(true);
        hint_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The style draws a plain styled panel rounded, outlined in the text colour and filled
        // inside; the text takes a colour of its own.
        hint_->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        hint_->setLineWidth(1);
        hint_->setForegroundRole(QPalette::Text);
        QPalette p = hint_->palette();
        p.setColor(QPalette::WindowText, HintLine);
        p.setColor(QPalette::Window, HintFill);
        p.setColor(QPalette::Text, HintText);
        hint_->setPalette(p);
        hint_->setFocusPolicy(Qt::NoFocus);
    }
    hint_->setText(QString::fromStdString(text::plainText(hint->written)));
    const QString spoken = hint->spoken.empty() ? hint_->text() : spoken::fromWords(hint->spoken);
    hint_->setAccessibleName(spoken);
    placeHint();
    hint_->show();
    say(spoken);
}

void DrillPanel::placeHint()
{
    // At the form's scale, which the widgets made before it already have.
    const QRect frame = taskFrame_->geometry();
    const int top = frame.bottom() + 1 + scaled(HintGap);
    hint_->setFont(lessonFont(Face::Sans, std::max(1, scaled(HintPixels))));
    hint_->setMargin(scaled(HintMargin));
    const int height = hint_->heightForWidth(frame.width());
    if (top + height - 1 <= scaled(HintLowest)) {
        hint_->setGeometry(frame.x(), top, frame.width(), height);
        return;
    }
    const QRect strip = scaled(HintStrip);
    hint_->setMargin(scaled(HintStripMargin));
    for (int pixels = HintStripPixels; pixels >= HintMinPixels; --pixels) {
        hint_->setFont(lessonFont(Face::Sans, std::max(1, scaled(pixels))));
        if (hint_->heightForWidth(strip.width()) <= strip.height())
            break;
    }
    hint_->setGeometry(strip);
}

void DrillPanel::setCounter(QLabel* counter, const QString& box, int value)
{
    const QString text = QString::number(value);
    if (counter->text() == text)
        return;
    counter->setText(text);
    counter->adjustSize();
    counter->setAccessibleName(spoken::counter(box, value));
}

void DrillPanel::showCounts(const drill::Counts& counts)
{
    // Only what went up is news; a repeat's zeros are said by the repeat itself.
    if (counts.right >= countsShown_.right && counts.wrong >= countsShown_.wrong)
        say(spoken::countsChanged(countsShown_, counts));
    countsShown_ = counts;
    setCounter(taskCounter_, TaskBoxTitle, counts.task);
    setCounter(rightCounter_, RightBoxTitle, counts.right);
    setCounter(wrongCounter_, WrongBoxTitle, counts.wrong);
}

void DrillPanel::showFinished(bool finished)
{
    // Closing one before opening the other, so focus never passes through both.
    if (finished) {
        nextButton_->setEnabled(false);
        repeatButton_->setEnabled(true);
        say(spoken::finished(drill_.counts()));
        repeatButton_->setFocus(); // so Space starts again, and a screen reader says where the pupil is
    } else {
        repeatButton_->setEnabled(false);
        nextButton_->setEnabled(true);
        collected_.prepend(spoken::AgainFromTheStart);
        answerButton(1)->setFocus();
    }
}

} // namespace fd::app
