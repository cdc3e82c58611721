#include "control_names.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace fd::app {
namespace {

// The one place these names are written.
constexpr std::pair<Control, const char*> Names[] = {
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

} // namespace

Control answerControl(int n)
{
    constexpr Control answers[] = {Control::Answer1, Control::Answer2, Control::Answer3, Control::Answer4};
    return answers[std::clamp(n, 1, 4) - 1];
}

const char* controlName(Control control)
{
    for (const auto& [c, name] : Names)
        if (c == control)
            return name;
    return "";
}

void nameAs(QObject* object, Control control) { object->setObjectName(QString::fromLatin1(controlName(control))); }

} // namespace fd::app
