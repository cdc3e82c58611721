// Writes the pupils' shortcut to a lesson as the editor's «Ярлык для учеников»
// does: shortcut_writer SHORTCUT LESSON. Exit 0 once written; else the reason on stderr.
#include "pupil_shortcut.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: shortcut_writer SHORTCUT LESSON\n", stderr);
        return 2;
    }
    const fd::editor::SaveResult r = fd::editor::writePupilShortcut(args[1], args[2]);
    if (!r.ok)
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
    return r.ok ? 0 : 1;
}
