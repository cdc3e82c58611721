#pragma once
// The one window of the program, «ОБЫКНОВЕННЫЕ ДРОБИ»: a fixed, always-on-top
// frame with a close box only, centred on the screen, holding the topic line,
// the owl, the drill panel and the stopwatch panel.

#include "form_layout.h"
#include "lesson.h"
#include "picture_box.h"
#include "stopwatch_panel.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

class QLabel;

namespace fd::app {

class Announcer;
class DrillPanel;

// The task a lesson window shows first at this start of the program: the
// lesson's first, or where the lesson shuffles, the one its drill will draw
// first, so that its page can be set ahead.
drill::Task firstShownTask(const lesson::Lesson& lesson);

// The program's one seed for this run, from which every draw of the run is
// made: --seed or FD_SHUFFLE_SEED (for tests) where given, else drawn once
// from the system's random device, below 1 000 000 so that --expand can
// report it for a teacher to retype.
std::uint64_t runSeed();
// Fixes the run's seed, before anything is drawn (the program's --seed).
void setRunSeed(std::uint64_t seed);
// The lesson's tasks at a start of its drill (0 the first, then each
// «повторить»), in the order written: a lesson's generated blocks draw new
// tasks for each from the run's seed, unless a block has its own.
std::vector<drill::Task> tasksOfStart(const lesson::Lesson& lesson, int start);

class LessonWindow : public QWidget {
    Q_OBJECT
public:
    // The client area at the form's own scale of 1.
    static constexpr QSize FormSize{form::WindowWidth, form::WindowHeight};

    // The clock paces the stopwatch; tests pass their own. The built-in lesson.
    explicit LessonWindow(Clock clock = steadyNow, QWidget* parent = nullptr);
    // A lesson with at least one task, its pictures from `pictures`.
    LessonWindow(const lesson::Lesson& lesson, TaskPictures pictures, Clock clock = steadyNow,
                 QWidget* parent = nullptr);

    // Centred on the primary screen's available area; where it does not fit,
    // its caption bar and its left part stay on screen.
    void placeOnScreen();

    // Who is working, where the rounds are written for the teacher: in the
    // title after the window's name, and said to screen readers once, at the
    // start, before the task. Before the window is shown.
    void setPupil(const QString& pupil, const QString& schoolClass);
    // What the pupil does in the drill, told to listener as well (see
    // drill::Drill::setListener); it hears the round on show begin now.
    void listenToDrill(drill::DrillListener* listener);
    // One calm line under the task, shown and said: the round could not reach
    // the teacher's folder and waits on this computer.
    void showKeptHere();

    const DrillPanel& drillPanel() const { return *drillPanel_; }
    const StopwatchPanel& stopwatchPanel() const { return *stopwatchPanel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    DrillPanel* drillPanel_ = nullptr;
    StopwatchPanel* stopwatchPanel_ = nullptr;
    QLabel* keptHere_ = nullptr;
    bool placed_ = false;
    bool taskSaid_ = false;
    QMargins frameSeen_;
};

} // namespace fd::app
