#include "fonts.h"

namespace fd::platform {

// Qt reads Windows' fonts itself, without fontconfig.
void readFontConfiguration() {}

} // namespace fd::platform
