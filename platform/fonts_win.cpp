#include "fonts.h"

namespace fd::platform {

// Qt reads Windows' fonts itself, without fontconfig.
FontConfigLoad::FontConfigLoad() = default;

} // namespace fd::platform
