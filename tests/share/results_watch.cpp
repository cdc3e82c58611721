// The teacher's results window on a folder, for the share tests: prints
// "rows N" each time the table's row count changes, until its input closes.
//   results_watch FOLDER      (any Qt platform; the tests use offscreen)
#include "results_window.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTableView>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: results_watch FOLDER\n");
        return 2;
    }
    fd::results::ResultsWindow window(QString::fromLocal8Bit(argv[1]));
    int shown = -1;
    QObject::connect(&window, &fd::results::ResultsWindow::folderRead, [&] {
        const int rows = window.roundsView()->model()->rowCount();
        if (rows != shown) {
            shown = rows;
            std::printf("rows %d\n", rows);
            std::fflush(stdout);
        }
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (std::fread(&c, 1, 1, stdin) != 1)
            app.quit();
    });
    window.show();
    return app.exec();
}
