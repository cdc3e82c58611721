#include "fonts.h"

namespace fd::platform {

// Qt reads Windows' fonts itself, without fontconfig.
void readFontConfiguration() {}

// No package manager to name: a font is installed from its file.
std::string_view missingFontsRemedy()
{
    return "to install a font, open its .ttf file and press Install, or copy it into the Fonts folder of the "
           "Control Panel";
}

} // namespace fd::platform
