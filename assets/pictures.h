#pragma once
// The built-in pictures: their Qt resource paths and sizes, written once for
// the program, the generator and the tests. The words of the task pages are
// the built-in lesson's (lessons/fractions.toml), page n drawing its task n. Every built-in picture also comes drawn at twice
// its size, for screens with a device pixel ratio above 1, beside it under the
// name hiDpiPath() gives.

#include <array>
#include <string>
#include <string_view>

namespace fd::assets {

struct Size {
    int width;
    int height;
};

// The built-in lesson's pages, task by task; the form's picture width wide (app/form_page.h).
struct TaskPage {
    std::string_view path;
    int height;
};
inline constexpr int TaskPageCount = 10;
inline constexpr std::array<TaskPage, TaskPageCount> TaskPages{{
    {":/img/task01.jpg", 181},
    {":/img/task02.jpg", 220},
    {":/img/task03.jpg", 290},
    {":/img/task04.jpg", 227},
    {":/img/task05.jpg", 219},
    {":/img/task06.jpg", 197},
    {":/img/task07.jpg", 179},
    {":/img/task08.jpg", 233},
    {":/img/task09.jpg", 234},
    {":/img/task10.jpg", 219},
}};

inline constexpr std::string_view OwlPicture = ":/img/mascot.gif";
inline constexpr Size OwlSize{67, 78};

inline constexpr int DigitCount = 10;
inline constexpr Size DigitSize{26, 40};
inline constexpr std::array<std::string_view, DigitCount> DigitPictures{
    ":/img/digit0.gif", ":/img/digit1.gif", ":/img/digit2.gif", ":/img/digit3.gif", ":/img/digit4.gif",
    ":/img/digit5.gif", ":/img/digit6.gif", ":/img/digit7.gif", ":/img/digit8.gif", ":/img/digit9.gif"};

// The @2x picture is HiDpiScale times the size, in both directions.
inline constexpr int HiDpiScale = 2;

// The path of the @2x picture beside a picture: ":/img/task01.jpg" gives
// ":/img/task01@2x.jpg". Qt's image reader takes the device pixel ratio of a
// picture from that name.
inline std::string hiDpiPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t at =
        dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? path.size() : dot;
    return std::string(path.substr(0, at)) + '@' + std::to_string(HiDpiScale) + 'x' + std::string(path.substr(at));
}

} // namespace fd::assets
