// Font set-up that can start before the application object exists.
#pragma once

#include <string_view>

namespace fd::platform {

// Where Qt finds fonts through fontconfig (Linux), reading fontconfig's
// configuration files is a third of the program's start-up. It needs no
// display, so it is done on a helper while the application object connects
// to one, and awaited before Qt asks for any font; Qt then finds it read.
// Elsewhere it does nothing.
void readFontConfiguration();

// What a user of this system can do about a missing lesson font, in a few
// words for the warning: the package to install, or how to install a font.
std::string_view missingFontsRemedy();

} // namespace fd::platform
