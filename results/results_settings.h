#pragma once
// What the results window remembers between runs (its folder, size and split,
// where the teacher last saved a table or a PDF), in the program's one place
// for settings.

#include "settings.h"

#include <QSettings>

namespace fd::results {

inline QSettings resultsSettings() { return platform::settings::open(platform::settings::Store::Results); }

} // namespace fd::results
