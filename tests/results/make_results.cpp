// Writes a class's made-up result files into a folder, for the end-to-end
// tests, the exports' readers and the benchmarks:
//   fd_make_results FOLDER COUNT [FIRST]
#include "result_fixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: fd_make_results FOLDER COUNT [FIRST]\n");
        return 2;
    }
    QDir().mkpath(args[1]);
    return fd::results::fixture::writeClass(args[1], args[2].toInt(), args.size() > 3 ? args[3].toInt() : 0) ? 0 : 1;
}
