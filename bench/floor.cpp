// The floor the lesson program is measured against: the least a Qt Widgets
// program of the same size does. One window of the lesson window's size, one label.
//   fd-floor          the label stays as it is
//   fd-floor --tick   the label's text changes every 100 ms, as the stopwatch's digits do
#include "form_layout.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool tick = argc > 1 && std::strcmp(argv[1], "--tick") == 0;

    QWidget window;
    window.setWindowTitle(QStringLiteral("fd-floor"));
    window.setFixedSize(fd::form::WindowWidth, fd::form::WindowHeight);

    QLabel label(QStringLiteral("0"), &window);
    label.setGeometry(800, 460, 120, 40);

    QTimer timer;
    timer.setInterval(100);
    timer.setTimerType(Qt::PreciseTimer); // the same kind of timer the stopwatch uses
    int n = 0;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] { label.setText(QString::number(++n % 10)); });
    if (tick)
        timer.start();

    window.show();
    return app.exec();
}
