#include "c_numeric.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <locale.h>
#include <string.h>

namespace fd::platform {

// The C runtime's locale made this thread's own for as long as the guard lives.
CNumericLocale::CNumericLocale()
{
    mode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    held_ = before ? _strdup(before) : nullptr;
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale()
{
    if (held_) {
        std::setlocale(LC_NUMERIC, static_cast<const char*>(held_));
        std::free(held_);
    }
    if (mode_ != _ENABLE_PER_THREAD_LOCALE)
        _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}

} // namespace fd::platform
