#include "termination.h"

#include "console.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <windows.h>

#include <string>
#include <utility>

namespace fd::platform {

namespace {

// Touched only on the GUI thread.
QPointer<QWidget> target;
std::function<void()> beforeClosing;

// Windows calls this on a thread of its own; the window is closed on the GUI
// thread, through the application's event queue, which is safe to post to from anywhere.
BOOL WINAPI onConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (target && beforeClosing)
                beforeClosing();
            if (!target || !target->close())
                QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return TRUE;
}

} // namespace

// taskkill without /F and the end of a session reach the window as WM_CLOSE
// and WM_ENDSESSION, which Qt already turns into closing it; what is left is
// Ctrl+C and Ctrl+Break when it was started from a console.
bool closeOnTerminationSignals(QWidget& window, std::function<void()> first)
{
    target = &window;
    beforeClosing = std::move(first);
    if (!SetConsoleCtrlHandler(onConsoleControl, TRUE)) {
        printErr("fraction-drill: не удаётся следить за Ctrl+C: ошибка " + std::to_string(GetLastError()) + '\n');
        return false;
    }
    return true;
}

} // namespace fd::platform
