#pragma once
// The drill on screen: the heading, the task picture in its frame, the three
// counters and the answer box with «далее», «повторить» and «закрыть». Clicks
// and keys go to the drill; what the drill says comes back as widgets.

#include "drill.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace fd::app {

class AnswerMark;
class PictureBox;
class Shape;

class DrillPanel : public QWidget, private drill::DrillView {
    Q_OBJECT
public:
    // Spans its parent's client area at (0, 0): the drill's pieces sit all over
    // the window. It paints nothing of its own.
    explicit DrillPanel(QWidget* window);

    const drill::Drill& drill() const { return drill_; }

signals:
    // «повторить» has started the drill again.
    void repeated();
    // «закрыть» was clicked.
    void closeRequested();

private:
    void createTaskArea();
    void createCounters();
    void createAnswerBox();
    void createKeys();
    void describeForScreenReaders();

    void answer(int n);
    void next();
    void repeat();

    // drill::DrillView
    void showTask(const drill::Task& task) override;
    void markAnswer(int n, bool right) override;
    void showVerdict(drill::Verdict verdict) override;
    void showCounts(const drill::Counts& counts) override;
    void showFinished(bool finished) override;

    QPushButton* answerButton(int n) const;
    void setCounter(QLabel* counter, const QString& box, int value);

    QLabel* heading_ = nullptr;
    Shape* taskFrame_ = nullptr;
    PictureBox* taskPicture_ = nullptr;
    QLabel* taskCounter_ = nullptr;
    QLabel* wrongCounter_ = nullptr;
    QLabel* rightCounter_ = nullptr;
    QLabel* verdict_ = nullptr;
    std::array<QPushButton*, drill::AnswerCount> answerButtons_{};
    QPushButton* nextButton_ = nullptr;
    AnswerMark* answerMark_ = nullptr;
    QPushButton* repeatButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    drill::Drill drill_;
};

} // namespace fd::app
