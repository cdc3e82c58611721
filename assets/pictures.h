#pragma once
// The built-in pictures other than the task pages (those are in the task table):
// their Qt resource paths and sizes, written once for the program, the
// generator and the tests.

#include <array>
#include <string_view>

namespace fd::assets {

struct Size {
    int width;
    int height;
};

inline constexpr std::string_view OwlPicture = ":/img/mascot.gif";
inline constexpr Size OwlSize{67, 78};

inline constexpr int DigitCount = 10;
inline constexpr Size DigitSize{26, 40};
inline constexpr std::array<std::string_view, DigitCount> DigitPictures{
    ":/img/digit0.gif", ":/img/digit1.gif", ":/img/digit2.gif", ":/img/digit3.gif", ":/img/digit4.gif",
    ":/img/digit5.gif", ":/img/digit6.gif", ":/img/digit7.gif", ":/img/digit8.gif", ":/img/digit9.gif"};

} // namespace fd::assets
