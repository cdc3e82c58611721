#pragma once
// The drill flow: shows tasks, judges answers, counts, moves on, starts again.
// It reaches the window only through DrillView, so it runs without any toolkit.

#include "task_bank.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace fd::drill {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb Red{255, 0, 0};

enum class Label { L_ver, Lbl_zad, Lbl_nz, Lbl_np, Lbl_nn };
enum class Button { Btn_zd, Btn_2 };

class DrillView {
public:
    virtual ~DrillView() = default;
    virtual void setLabelText(Label label, std::string_view utf8) = 0;
    virtual void setLabelColor(Label label, Rgb colour) = 0;
    virtual void setIndicatorVisible(bool visible) = 0;
    virtual bool indicatorVisible() const = 0;
    virtual void setIndicatorLeft(int left) = 0;
    virtual void setIndicatorColor(Rgb colour) = 0;
    virtual Rgb indicatorColor() const = 0;
    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    // Img_zad shows its own copy of the task's picture and takes its size.
    virtual void showTaskPicture(const Task& task) = 0;
    virtual int taskPictureHeight() const = 0;
    virtual void setFrameHeight(int height) = 0;
};

// An answer button as the drill needs it: its number and its left edge.
struct AnswerButton {
    int Tag;
    int left;
};

inline constexpr std::string_view HeadingWord = "Задание  ";
inline constexpr std::string_view WrongText = "неверно";
inline constexpr std::string_view NotDoneText = "не выполнено ";

class Drill {
public:
    explicit Drill(DrillView& view) : view_(view) {}

    // Start-up, in the two halves the window's creation runs with its own step between.
    void startUpCounters(); // empty verdict, counters "0", heading and task counter
    void startUpTask();     // show task 1, hide the bar

    void LoadTask(int n);
    void kClick(AnswerButton button); // k1Click … k4Click
    void Btn_zdClick();               // "далее"
    void Btn_2Click();                // "повторить"

    // Run by "повторить" after the drill's own steps; the stopwatch attaches its reset here.
    std::function<void()> onRepeat;

    int TaskNo = 1;
    const int TaskCount = drill::TaskCount;
    int Solved = 0;
    int RightCount = 0;
    int ErrorCount = 0;
    int RightAnswer = 0;

private:
    void showTaskNumber();
    DrillView& view_;
};

} // namespace fd::drill
