// Program entry: the lesson window is the main window; closing it ends the program.
#include "lesson_window.h"
#include "look.h"
#include "process.h"
#include "termination.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    fd::platform::chooseWindowSystem();
    QApplication app(argc, argv);
    fd::platform::fixWindowTextEncoding();
    app.setApplicationName(QStringLiteral("fraction-drill"));
    app.setDesktopFileName(QStringLiteral("io.github.fraction_drill")); // the menu entry it belongs to
    fd::app::prepareApplication(app);

    fd::app::LessonWindow window;
    window.show();
    fd::platform::closeOnTerminationSignals(window);
    return app.exec();
}
