#pragma once
// The font the window shows the topic in (app/look.cpp, Face::Unicode 24 px),
// which the page check measures the topic line with.
#include <QFont>
#include <QStringList>

namespace fd::test {

inline QFont topicFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial Unicode MS"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPixelSize(24);
    return f;
}

} // namespace fd::test
