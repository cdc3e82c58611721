#include "fonts.h"

#include <fontconfig/fontconfig.h>

namespace fd::platform {

// FcInit loads the default configuration and the font list once per process;
// Qt's own FcInit afterwards only finds it there.
void readFontConfiguration() { FcInit(); }

std::string_view missingFontsRemedy() { return "пакет Debian fonts-liberation2"; }

} // namespace fd::platform
