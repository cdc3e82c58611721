#include "lesson_window.h"

#include "control_names.h"
#include "drill.h"
#include "drill_panel.h"
#include "keep_above.h"
#include "look.h"
#include "phrases.h"
#include "picture_box.h"
#include "random_source.h"
#include "screen_fit.h"
#include "screen_reader.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>

namespace fd::app {
namespace {

constexpr std::chrono::milliseconds TaskSayDelay{700};
// Below the task's frame at its tallest (it ends at y 377), above the answer box (y 398).
constexpr QRect KeptHereLine{18, 379, 736, 18};
static_assert(KeptHereLine.top() > rectOf(Control::TaskFrame).bottom() &&
                  KeptHereLine.bottom() < rectOf(Control::AnswerBox).top(),
              "the line under the task's frame overlaps no control");
static_assert(rectOf(Control::Owl).size() == QSize(assets::OwlSize.width, assets::OwlSize.height),
              "app/form.json: the owl's place is its picture's size");

// A lesson that mixes itself up does so afresh at every start of the program:
// a new seed each time, unless FD_SHUFFLE_SEED fixes it (for tests). One seed
// serves the whole start, so the first page set ahead is the one shown.
drill::Shuffle shuffleOf(const lesson::Lesson& lesson)
{
    drill::Shuffle shuffle{lesson.shuffleTasks, lesson.shuffleOptions, 0};
    const bool any = shuffle.tasks || shuffle.options ||
                     std::any_of(lesson.tasks.begin(), lesson.tasks.end(),
                                 [](const drill::Task& t) { return t.shuffleOptions.value_or(false); });
    if (!any)
        return shuffle;
    shuffle.seed = runSeed();
    return shuffle;
}

} // namespace

namespace {
std::optional<std::uint64_t> givenSeed;
}

void setRunSeed(std::uint64_t seed) { givenSeed = seed; }

std::uint64_t runSeed()
{
    if (givenSeed)
        return *givenSeed;
    bool fixed = false;
    const qulonglong seed = qEnvironmentVariable("FD_SHUFFLE_SEED").toULongLong(&fixed);
    static const std::uint64_t drawn = random::runSeed(QRandomGenerator::system()->generate64());
    return fixed ? seed : drawn;
}

std::vector<drill::Task> tasksOfStart(const lesson::Lesson& lesson, int start)
{
    if (lesson.blocks.empty())
        return lesson::drawTasks(lesson, 0); // the same at every start: no seed to make
    // Each start its own seed, all made from the run's one seed.
    return lesson::drawTasks(lesson, random::startSeed(runSeed(), std::uint64_t(start)));
}

drill::Task firstShownTask(const lesson::Lesson& lesson)
{
    // As the drill's first start draws it: from a fresh engine of the same seed.
    const drill::Shuffle shuffle = shuffleOf(lesson);
    std::mt19937_64 random(shuffle.seed);
    return drill::shownOrder(tasksOfStart(lesson, 0), shuffle, random).front();
}

LessonWindow::LessonWindow(Clock clock, QWidget* parent)
    : LessonWindow(lesson::builtin(), TaskPictures::builtin(), std::move(clock), parent)
{
}

LessonWindow::LessonWindow(const lesson::Lesson& lesson, TaskPictures pictures, Clock clock, QWidget* parent)
    // The fixed-size hint gives a thin frame that offers no resizing on Windows; X ignores it.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    nameAs(this, Control::Window);
    setWindowTitle(QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"));
    setFixedSize(FormSize);
    paintWhite(this);
    installScreenReaderSupport();
    describeAs(this, QAccessible::Window); // a plain widget would pass for a filler

    // In creation order: a later widget lies above an earlier one.
    nameAs(lessonLabel(this, QString::fromStdString(lesson.topic), lessonFont(Face::Unicode, 24),
                       positionOf(Control::Topic)),
           Control::Topic);

    auto* owl = new PictureBox(this);
    nameAs(owl, Control::Owl);
    markDecorative(owl);
    owl->setPlaceholder(QStringLiteral("?"), QSize(assets::OwlSize.width, assets::OwlSize.height));
    owl->move(positionOf(Control::Owl));
    owl->setPicture(loadPicture(assets::OwlPicture));

    if (lesson.blocks.empty())
        drillPanel_ = new DrillPanel(this, lesson::drawTasks(lesson, 0), std::move(pictures), shuffleOf(lesson));
    else
        drillPanel_ = new DrillPanel(
            this, [lesson](int start) { return tasksOfStart(lesson, start); }, std::move(pictures), shuffleOf(lesson));
    stopwatchPanel_ = new StopwatchPanel(this, std::move(clock));
    connect(drillPanel_, &DrillPanel::repeated, stopwatchPanel_, &StopwatchPanel::zero);
    connect(drillPanel_, &DrillPanel::closeRequested, this, &QWidget::close);
    // Built at scale 1, then drawn at the form's scale as a whole.
    scaleChildren(this);
    setFixedSize(scaled(FormSize));

    placeOnScreen();
}

void LessonWindow::setPupil(const QString& pupil, const QString& schoolClass)
{
    setWindowTitle(QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ — %1, %2").arg(pupil, schoolClass));
    drillPanel_->sayFirst(spoken::fromWords(words::pupilPhrase(pupil.toStdString(), schoolClass.toStdString())));
}

void LessonWindow::listenToDrill(drill::DrillListener* listener) { drillPanel_->listenToDrill(listener); }

void LessonWindow::showKeptHere()
{
    const QString line = spoken::fromWords(words::ResultKeptHere);
    if (!keptHere_) {
        // In the strip between the task's frame, at its tallest, and the answer box: no control moves.
        keptHere_ = new QLabel(this);
        keptHere_->setFont(lessonFont(Face::Sans, scaled(13)));
        QPalette calm = keptHere_->palette();
        calm.setColor(QPalette::WindowText, QColor(0x30, 0x50, 0x80));
        keptHere_->setPalette(calm);
        keptHere_->setGeometry(scaled(KeptHereLine));
        keptHere_->setText(line);
    }
    keptHere_->show();
    drillPanel_->sayNow(line);
}

void LessonWindow::placeOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = size().grownBy(frame);
    const bool fits = outer.width() <= area.width() && outer.height() <= area.height();
    // Too wide or too high: keep what the pupil needs on screen, the caption bar and the
    // lesson's left part (task picture, answer buttons, «далее», «закрыть»).
    move(fits ? area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2)
              : area.topLeft());
}

void LessonWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
        platform::keepAboveWithoutWindowManager(this);
    }
    if (!taskSaid_) {
        taskSaid_ = true;
        // After the window manager has shown the window and a screen reader has
        // said it and its focused button, so the task is not cut short by them.
        QTimer::singleShot(TaskSayDelay, drillPanel_, &DrillPanel::sayTask);
    }
}

void LessonWindow::keyPressEvent(QKeyEvent* event)
{
    // A window manager takes Alt+F4 before it reaches us; without one (a kiosk
    // session) the window honours it itself, so the habit still closes it.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        close();
        return;
    }
    // Keys that reach the window itself (focus on the stopwatch, or nowhere) still answer.
    if (!drillPanel_->takeKey(event))
        QWidget::keyPressEvent(event);
}

bool LessonWindow::event(QEvent* event)
{
    // Asked before the event is handled: a DeferredDelete deletes the window in QWidget::event.
    const bool moved = event->type() == QEvent::Move;
    const bool handled = QWidget::event(event);
    // The window manager's frame is known only once the window is mapped: place again with it.
    if (moved && placed_ && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (frame != frameSeen_) {
            frameSeen_ = frame;
            placeOnScreen();
        }
    }
    return handled;
}

} // namespace fd::app
