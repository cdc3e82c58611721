// The teacher's results window on a folder, for the share tests: prints
// "rows N" each time the table's row count changes, and does what each line
// of its input says, on the window's own thread, answering each at once (an
// answer late is a window that waits), until «close» or the input's end:
//   ping                  → pong
//   select N              → detail TITLE|TASKS      the table's row N chosen: the tab's title, its tasks
//   tab N                 → tab TITLE               the tab under the table shown
//   status                → status TEXT             the status bar: the folder's line, then what is written
//   refresh               → refreshing              «Обновить»
//   export PATH           → saving TEXT             the table written to PATH from the window; later
//                                                    "saved PATH" or "failed ERROR"
//   cancel                → cancelled TEXT          «Отмена»
//   close                 → closed                  the window closed; then "ended" once it is destroyed
//                                                    and main() returns (a thread the share still holds
//                                                    in the kernel keeps the process until it answers)
//   results_watch FOLDER      (any Qt platform; the tests use offscreen)
#include "results_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QAction* action(const fd::results::ResultsWindow& window, const QString& text)
{
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: results_watch FOLDER\n");
        return 2;
    }
    auto windowOwner = std::make_unique<fd::results::ResultsWindow>(QString::fromLocal8Bit(argv[1]));
    fd::results::ResultsWindow& window = *windowOwner;
    int shown = -1;
    QObject::connect(&window, &fd::results::ResultsWindow::folderRead, [&] {
        const int rows = window.roundsView()->model()->rowCount();
        if (rows != shown) {
            shown = rows;
            say(QStringLiteral("rows %1").arg(rows));
        }
    });
    QObject::connect(&window, &fd::results::ResultsWindow::saveFinished, [](const QString& path, const QString& error) {
        say(error.isEmpty() ? QStringLiteral("saved ") + path : QStringLiteral("failed ") + error);
    });
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("details"));
    auto* tasks = window.findChild<QTableView*>(QStringLiteral("roundTasks"));
    auto* saving = window.findChild<QLabel*>(QStringLiteral("savingNote"));
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("cancelSave"));
    const auto status = [&] {
        return window.statusBar()->currentMessage() +
               (saving->isVisible() ? QStringLiteral(" | ") + saving->text() : QString());
    };
    std::string pending;
    const auto run = [&](const QString& line) {
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("ping")) {
            say(QStringLiteral("pong"));
        } else if (word == QLatin1String("select")) {
            const QAbstractItemModel* rows = window.roundsView()->model();
            window.roundsView()->setCurrentIndex(rows->index(rest.toInt(), 0));
            say(QStringLiteral("detail %1|%2").arg(tabs->tabText(0)).arg(tasks->model()->rowCount()));
        } else if (word == QLatin1String("tab")) {
            tabs->setCurrentIndex(rest.toInt());
            say(QStringLiteral("tab ") + tabs->tabText(tabs->currentIndex()));
        } else if (word == QLatin1String("status")) {
            say(QStringLiteral("status ") + status());
        } else if (word == QLatin1String("refresh")) {
            action(window, QStringLiteral("О&бновить"))->trigger();
            say(QStringLiteral("refreshing"));
        } else if (word == QLatin1String("export")) {
            window.exportTo(rest);
            say(QStringLiteral("saving ") + status());
        } else if (word == QLatin1String("cancel")) {
            cancel->click();
            say(QStringLiteral("cancelled ") + status());
        } else if (word == QLatin1String("close")) {
            window.close();
            say(QStringLiteral("closed"));
            app.quit();
        } else {
            say(QStringLiteral("unknown ") + line);
        }
    };
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096]; // read(2) itself: stdio's buffer would keep lines the notifier never tells of
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const QString line = QString::fromUtf8(pending.substr(0, end)).trimmed();
            pending.erase(0, end + 1);
            if (!line.isEmpty())
                run(line);
        }
    });
    window.show();
    const int exitStatus = app.exec();
    windowOwner.reset();
    say(QStringLiteral("ended"));
    return exitStatus;
}
