/*
 * Maps each store to a fixed organisation and application name, from which open() builds the
 * per-user QSettings in the platform's native format.
 */
#include "settings.h"

namespace fd::platform::settings {

QString organisation() { return QStringLiteral("fraction-drill"); }

QString application(Store store)
{
    switch (store) {
    case Store::Pupil: return QStringLiteral("pupil");
    case Store::Editor: return QStringLiteral("editor");
    case Store::Results: return QStringLiteral("fraction-drill");
    }
    return {};
}

QSettings open(Store store)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation(), application(store));
}

// Splitter 0 is kept under window/splitter0.
QString key::editorSplitter(int n) { return QStringLiteral("window/splitter%1").arg(n); }

} // namespace fd::platform::settings
