// Program entry: the lesson window is the main window; closing it ends the program.
#include "lesson_window.h"
#include "look.h"
#include "unix_signals.h"

#include <QApplication>

#include <clocale>
#include <cstring>
#include <langinfo.h>

int main(int argc, char* argv[])
{
    // A native Wayland window can neither place itself nor stay above other windows;
    // through XWayland it can both. So X first, Wayland where there is no X; a
    // platform the user chose stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    // Qt passes all text to Xlib as UTF-8 whatever the locale; under LANG=C or
    // none, Xlib would take those bytes for Latin-1 and the title in WM_NAME
    // would be garbled. Only the character type changes; messages, numbers
    // and dates keep the user's locale.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    app.setApplicationName(QStringLiteral("fraction-drill"));
    app.setDesktopFileName(QStringLiteral("io.github.fraction_drill")); // the menu entry it belongs to
    fd::app::prepareApplication(app);

    fd::app::LessonWindow window;
    window.show();
    fd::app::closeOnTerminationSignals(window);
    return app.exec();
}
