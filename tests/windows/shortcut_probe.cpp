// The editor's files under Wine. With --save FILE TEXT it saves the text as the
// editor saves a lesson; with --write SHORTCUT LESSON it writes the pupils'
// shortcut as the editor does, with this program as its target; started in any
// other way (through that shortcut) it writes the arguments it was given, one a
// line, into args.txt beside itself. A failure prints the teacher's message.
#include "pupil_shortcut.h"
#include "save_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool save = args.size() == 3 && args[0] == QLatin1String("--save");
    if (save || (args.size() == 3 && args[0] == QLatin1String("--write"))) {
        const fd::editor::SaveResult r = save ? fd::editor::saveFile(args[1], args[2].toUtf8())
                                              : fd::editor::writePupilShortcut(args[1], args[2]);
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
