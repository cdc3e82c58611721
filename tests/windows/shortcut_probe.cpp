// The pupils' shortcut, made and followed under Wine. With --write SHORTCUT
// LESSON it writes the shortcut as the editor does, with this program as its
// target; started in any other way (through that shortcut) it writes the
// arguments it was given, one a line, into args.txt beside itself.
#include "pupil_shortcut.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--write")) {
        const fd::editor::SaveResult r = fd::editor::writePupilShortcut(args[1], args[2]);
        if (!r.ok)
            std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        return r.ok ? 0 : 1;
    }
    QFile out(QCoreApplication::applicationDirPath() + QStringLiteral("/args.txt"));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write((args.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return 0;
}
