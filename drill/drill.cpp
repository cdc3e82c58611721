#include "drill.h"

#include <string>

namespace fd::drill {
namespace {

std::string decimal(int n) { return std::to_string(n); }

} // namespace

void Drill::showTaskNumber()
{
    view_.setLabelText(Label::Lbl_zad, std::string(HeadingWord) + decimal(TaskNo));
    view_.setLabelText(Label::Lbl_nz, decimal(TaskNo));
}

void Drill::startUpCounters()
{
    view_.setLabelText(Label::L_ver, "");
    view_.setLabelText(Label::Lbl_np, "0");
    view_.setLabelText(Label::Lbl_nn, "0");
    showTaskNumber();
}

void Drill::startUpTask()
{
    LoadTask(TaskNo);
    view_.setIndicatorVisible(false);
}

void Drill::LoadTask(int n)
{
    const Task& task = taskAt(n);
    view_.showTaskPicture(task);
    RightAnswer = task.Tag;
    view_.setFrameHeight(view_.taskPictureHeight() + 10);
}

void Drill::kClick(AnswerButton button)
{
    if (Solved == 1)
        return;
    view_.setIndicatorVisible(true);
    view_.setIndicatorLeft(button.left);
    if (button.Tag != RightAnswer) {
        view_.setIndicatorColor(Red);
        view_.setLabelText(Label::L_ver, WrongText);
        ++ErrorCount;
        view_.setLabelText(Label::Lbl_nn, decimal(ErrorCount));
        return;
    }
    view_.setIndicatorColor(Green);
    view_.setLabelText(Label::L_ver, "");
    Solved = 1;
    ++RightCount;
    view_.setLabelText(Label::Lbl_np, decimal(RightCount));
    if (TaskNo == TaskCount) {
        view_.setButtonEnabled(Button::Btn_zd, false);
        view_.setButtonEnabled(Button::Btn_2, true);
    }
}

void Drill::Btn_zdClick()
{
    // The bar, not Solved, decides: it is what the pupil sees.
    if (!view_.indicatorVisible() || view_.indicatorColor() != Green) {
        view_.setLabelText(Label::L_ver, NotDoneText);
        view_.setLabelColor(Label::L_ver, Red);
        return;
    }
    // The button is disabled after the last task; refuse all the same rather
    // than show a task that does not exist.
    if (TaskNo >= TaskCount)
        return;
    Solved = 0;
    ++TaskNo;
    showTaskNumber();
    LoadTask(TaskNo);
    view_.setIndicatorVisible(false);
}

void Drill::Btn_2Click()
{
    view_.setLabelText(Label::L_ver, "");
    view_.setLabelText(Label::Lbl_np, "0");
    view_.setLabelText(Label::Lbl_nn, "0");
    TaskNo = 1;
    showTaskNumber();
    LoadTask(1);
    view_.setIndicatorVisible(false);
    Solved = 0;
    RightCount = 0;
    ErrorCount = 0;
    if (onRepeat)
        onRepeat();
    view_.setButtonEnabled(Button::Btn_2, false);
    view_.setButtonEnabled(Button::Btn_zd, true);
}

} // namespace fd::drill
