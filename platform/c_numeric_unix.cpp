#include "c_numeric.h"

#include <clocale>

#include <locale.h>

namespace fd::platform {

CNumericLocale::CNumericLocale()
{
    // The thread's locale with only its numbers switched: texts keep their encoding.
    const locale_t current = uselocale(locale_t(nullptr));
    const locale_t base = duplocale(current);
    if (!base)
        return;
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!numeric) {
        freelocale(base);
        return;
    }
    own_ = numeric;
    held_ = uselocale(numeric);
}

CNumericLocale::~CNumericLocale()
{
    if (!own_)
        return;
    uselocale(locale_t(held_));
    freelocale(locale_t(own_));
}

} // namespace fd::platform
