#pragma once
// The lesson's controls by what they are, and the object names they have
// always carried, which tools and tests look them up by.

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

// Answer n's control, n in 1..4.
Control answerControl(int n);

// Sets the object's name to the control's.
void nameAs(QObject* object, Control control);
const char* controlName(Control control);

} // namespace fd::app
