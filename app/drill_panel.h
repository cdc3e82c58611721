#pragma once
// The drill on screen: the heading, the task picture in its frame, the three
// counters and the answer box with «далее», «повторить» and «закрыть». Clicks
// and keys go to the drill; what the drill says comes back as widgets.

#include "drill.h"
#include "picture_box.h"
#include "screen_reader.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace fd::app {

class DrillPanel : public QWidget, private drill::DrillView {
    Q_OBJECT
public:
    // Spans its parent's client area at (0, 0): the drill's pieces sit all over
    // the window. It paints nothing of its own. tasks: the lesson, at least one,
    // in the order and with the options shuffle gives them.
    DrillPanel(QWidget* window, std::vector<drill::Task> tasks, TaskPictures pictures, drill::Shuffle shuffle = {});
    // The same with each start's and repeat's tasks taken from source.
    DrillPanel(QWidget* window, drill::TaskSource source, TaskPictures pictures, drill::Shuffle shuffle = {});

    const drill::Drill& drill() const { return drill_; }

    // Keys 1–4 answer and Enter is «далее», from anywhere in the window; true if
    // the key was one of them. Handled as key events, not shortcuts, so screen
    // readers still see the keys and keep their own commands.
    bool takeKey(QKeyEvent* event);
    // Reads the task on show to screen readers: at start, once the window is up,
    // unless something has been said already.
    void sayTask();
    // Said before the task when sayTask reads it: who is working, say.
    void sayFirst(const QString& phrase) { first_ = phrase; }
    // Said to screen readers now, apart from what the drill says.
    void sayNow(const QString& phrase);
    // The drill's events to listener as well; see drill::Drill::setListener.
    void listenToDrill(drill::DrillListener* listener) { drill_.setListener(listener); }

signals:
    // «повторить» has started the drill again.
    void repeated();
    // «закрыть» was clicked.
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void createTaskArea();
    void createCounters();
    void createAnswerBox();
    void describeForScreenReaders();

    void answer(int n);
    void next();
    void repeat();

    // drill::DrillView
    void showTask(const drill::Task& task) override;
    void markAnswer(int n, bool right) override;
    void showVerdict(drill::Verdict verdict) override;
    void showHint(const std::optional<drill::Hint>& hint) override;
    void showCounts(const drill::Counts& counts) override;
    void showFinished(bool finished) override;

    QPushButton* answerButton(int n) const;
    // The hint's place: under the page where the page leaves it room, else
    // under the verdict; never over the page, a button or the line below the
    // page's tallest frame.
    void placeHint();
    void setCounter(QLabel* counter, const QString& box, int value);
    // What the pupil's last action made the view say, collected while the drill
    // reports and said as one phrase when it is done.
    void say(const QString& phrase);
    void sayCollected();

    QLabel* heading_ = nullptr;
    QFrame* taskFrame_ = nullptr;
    PictureBox* taskPicture_ = nullptr;
    QLabel* taskCounter_ = nullptr;
    QLabel* wrongCounter_ = nullptr;
    QLabel* rightCounter_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* hint_ = nullptr; // made for the first hint, so a lesson without hints never pays for it
    std::array<QPushButton*, drill::AnswerCount> answerButtons_{};
    QPushButton* nextButton_ = nullptr;
    QFrame* answerMark_ = nullptr;
    TaskPictures pictures_;
    QPushButton* repeatButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    Announcer* announcer_ = nullptr;
    QStringList collected_;
    QString first_;
    drill::Counts countsShown_;
    bool markedRight_ = false;
    drill::Drill drill_;
};

} // namespace fd::app
