#include "fonts.h"

namespace fd::platform {

// Qt reads Windows' fonts itself, without fontconfig.
void readFontConfiguration() {}

// No package manager to name: a font is installed from its file.
std::string_view missingFontsRemedy()
{
    return "чтобы установить шрифт, откройте его файл .ttf и нажмите «Установить» или скопируйте его в папку "
           "«Шрифты» панели управления";
}

} // namespace fd::platform
