#include "lesson_window.h"

#include "control_names.h"
#include "drill_panel.h"
#include "keep_above.h"
#include "look.h"
#include "picture_box.h"
#include "screen_fit.h"
#include "screen_reader.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace fd::app {
namespace {

constexpr std::chrono::milliseconds TaskSayDelay{700};

} // namespace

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
    nameAs(lessonLabel(this, QString::fromStdString(lesson.topic), lessonFont(Face::Unicode, 24), {18, 10}),
           Control::Topic);

    auto* owl = new PictureBox(this);
    nameAs(owl, Control::Owl);
    markDecorative(owl);
    owl->setPlaceholder(QStringLiteral("?"), QSize(assets::OwlSize.width, assets::OwlSize.height));
    owl->move(912, 256);
    owl->setPicture(loadPicture(assets::OwlPicture));

    drillPanel_ = new DrillPanel(this, lesson.tasks, std::move(pictures));
    stopwatchPanel_ = new StopwatchPanel(this, std::move(clock));
    connect(drillPanel_, &DrillPanel::repeated, stopwatchPanel_, &StopwatchPanel::zero);
    connect(drillPanel_, &DrillPanel::closeRequested, this, &QWidget::close);
    // Built at scale 1, then drawn at the form's scale as a whole.
    scaleChildren(this);
    setFixedSize(scaled(FormSize));

    placeOnScreen();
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
    const bool handled = QWidget::event(event);
    // The window manager's frame is known only once the window is mapped: place again with it.
    if (placed_ && event->type() == QEvent::Move && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (frame != frameSeen_) {
            frameSeen_ = frame;
            placeOnScreen();
        }
    }
    return handled;
}

} // namespace fd::app
