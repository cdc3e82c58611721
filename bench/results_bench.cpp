// The teacher's results window on a school year of rounds: how long a folder
// of 10,000 result files takes to a drawn table (the files read once before,
// so the page cache is warm), the memory it adds above a bare Qt window in
// the same process, and how soon a new round shows in the table after its
// file is renamed into place. Prints figures; never fails on them.
//
//   fd-results-bench [FILES] [ARRIVALS]     on any Qt platform (offscreen too)
#include "result_fixture.h"
#include "results_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Resident memory in KB, from /proc (Linux only; 0 elsewhere).
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

bool waitFor(QTableView* view, int rows, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (view->model()->rowCount() < rows && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return view->model()->rowCount() >= rows;
}

} // namespace

int main(int argc, char* argv[])
{
    namespace fx = fd::results::fixture;
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int arrivals = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir dir;
    if (!fx::writeClass(dir.path(), files)) {
        std::fprintf(stderr, "fd-results-bench: cannot write the files\n");
        return 1;
    }
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) { // the cache warmed
        QFile f(QDir(dir.path()).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }

    // The floor: a bare window in this same process, drawn.
    QLabel floor(QStringLiteral("Результаты"));
    floor.resize(1280, 800);
    floor.show();
    floor.repaint();
    QApplication::processEvents();
    const long floorKb = residentKb();

    QElapsedTimer clock;
    clock.start();
    fd::results::ResultsWindow window(dir.path());
    window.show();
    if (!waitFor(window.roundsView(), files, 60000)) {
        std::fprintf(stderr, "fd-results-bench: the table did not fill\n");
        return 1;
    }
    window.repaint();
    const double openedMs = double(clock.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
    const long windowKb = residentKb();

    std::vector<double> shown;
    for (int i = 0; i < arrivals; ++i) {
        QApplication::processEvents();
        const int before = window.roundsView()->model()->rowCount();
        const QString part = QDir(dir.path()).filePath(QStringLiteral(".next.part"));
        if (!fx::write(dir.path(), QStringLiteral(".next.part"), fd::round::toJson(fx::round(files + i))))
            return 1;
        clock.restart();
        QFile::rename(part, QDir(dir.path()).filePath(fx::fileName(files + i)));
        if (!waitFor(window.roundsView(), before + 1, 10000)) {
            std::fprintf(stderr, "fd-results-bench: a new round did not show\n");
            return 1;
        }
        window.roundsView()->viewport()->repaint();
        shown.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(shown.begin(), shown.end());
    std::printf("results window, %d files, warm cache: drawn table in %.0f ms\n", files, openedMs);
    std::printf("memory above a bare Qt window: %.1f MB\n", double(windowKb - floorKb) / 1024.0);
    std::printf("a new round shown after its rename: median %.1f ms, worst %.1f ms (%d rounds)\n",
                shown[shown.size() / 2], shown.back(), arrivals);
    return 0;
}
