#pragma once
// The lesson's controls by what they are, and the object names they have
// always carried, which tools and tests look them up by.

#include "form_layout.h"

#include <QRect>

#include <utility>

class QObject;

namespace fd::app {

enum class Control {
    Window,
    Topic, // «Правильные и неправильные дроби»
    Owl,
    Heading, // «Задание  N»
    TaskFrame,
    TaskPicture,
    TaskBox, // «задания»
    TaskCounter,
    WrongBox, // «ошибки»
    WrongCounter,
    RightBox, // «выполнено»
    RightCounter,
    AnswerBox, // «выбор ответа»
    Verdict,
    Answer1,
    Answer2,
    Answer3,
    Answer4,
    Next,         // «далее»
    AnswerMark,   // the bar above the answer given
    Repeat,       // «повторить»
    Close,        // «закрыть»
    StopwatchBox, // «секундомер»
    TimeDisplay,  // the rounded panel behind the digits
    HoursCaption,
    MinutesCaption,
    SecondsCaption,
    HoursDigit,
    HoursDot,
    TenthsDigit,
    SecondsDot,
    SecondsTensDigit,
    SecondsOnesDigit,
    MinutesDot,
    MinutesTensDigit,
    MinutesOnesDigit,
    Start,  // «старт»
    Pause,  // «пауза»
    Reset,  // «сброс»
    Ticker, // the stopwatch's timer
};

// The one place these names are written.
inline constexpr std::pair<Control, const char*> ControlNames[] = {
    {Control::Window, "Form1"},
    {Control::Topic, "L_tema"},
    {Control::Owl, "Image1"},
    {Control::Heading, "Lbl_zad"},
    {Control::TaskFrame, "Shp_z"},
    {Control::TaskPicture, "Img_zad"},
    {Control::TaskBox, "GroupBox2"},
    {Control::TaskCounter, "Lbl_nz"},
    {Control::WrongBox, "GroupBox3"},
    {Control::WrongCounter, "Lbl_nn"},
    {Control::RightBox, "GroupBox4"},
    {Control::RightCounter, "Lbl_np"},
    {Control::AnswerBox, "GB1"},
    {Control::Verdict, "L_ver"},
    {Control::Answer1, "k1"},
    {Control::Answer2, "k2"},
    {Control::Answer3, "k3"},
    {Control::Answer4, "k4"},
    {Control::Next, "Btn_zd"},
    {Control::AnswerMark, "ind"},
    {Control::Repeat, "Btn_2"},
    {Control::Close, "Button2"},
    {Control::StopwatchBox, "GroupBox1"},
    {Control::TimeDisplay, "Shape2"},
    {Control::HoursCaption, "Label1"},
    {Control::MinutesCaption, "Label8"},
    {Control::SecondsCaption, "Label9"},
    {Control::HoursDigit, "Img_he"},
    {Control::HoursDot, "Label2"},
    {Control::TenthsDigit, "Img_s_01"},
    {Control::SecondsDot, "Label3"},
    {Control::SecondsTensDigit, "Img_sd"},
    {Control::SecondsOnesDigit, "Img_se"},
    {Control::MinutesDot, "Label7"},
    {Control::MinutesTensDigit, "Img_md"},
    {Control::MinutesOnesDigit, "Img_me"},
    {Control::Start, "SpeedButton1"},
    {Control::Pause, "SpeedButton2"},
    {Control::Reset, "Button3"},
    {Control::Ticker, "Timer1"},
};

constexpr const char* controlName(Control control)
{
    for (const auto& [c, name] : ControlNames)
        if (c == control)
            return name;
    return "";
}

// Every control but the window itself and the timer has its place on the form, and every
// place on the form is a control's.
constexpr bool formMatchesControls()
{
    for (const auto& [control, name] : ControlNames)
        if (form::has(name) == (control == Control::Window || control == Control::Ticker))
            return false;
    for (const form::Place& p : form::Places) {
        bool known = false;
        for (const auto& [control, name] : ControlNames)
            known = known || p.name == name;
        if (!known)
            return false;
    }
    return true;
}
static_assert(formMatchesControls(), "app/form.json must place every control of the window, and only those");

// The control's place on the form (app/form.json), in its parent control.
constexpr form::Place placeOf(Control control) { return form::place(controlName(control)); }
constexpr QPoint positionOf(Control control) { return {placeOf(control).x, placeOf(control).y}; }
constexpr QRect rectOf(Control control)
{
    const form::Place p = placeOf(control);
    return {p.x, p.y, p.width, p.height};
}

// Answer n's control, n in 1..4.
Control answerControl(int n);

// Sets the object's name to the control's.
void nameAs(QObject* object, Control control);

} // namespace fd::app
