#include "termination.h"

#include "console.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace fd::platform {

namespace {

// [0] is written by the handler, [1] read by the event loop.
int signalPipe[2] = {-1, -1};

// A signal may arrive in the middle of anything, so the handler does no more
// than wake the event loop: write() is async-signal-safe, and errno is kept
// for whatever the signal interrupted.
extern "C" void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

bool closeOnTerminationSignals(QWidget& window, std::function<void()> first)
{
    // Non-blocking: a burst of signals that fills the buffer must not stall the
    // handler, and one byte is enough to wake the loop.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        printErr(std::string("fraction-drill: не удаётся следить за сигналами SIGTERM и SIGINT: ") +
                 std::strerror(errno) + '\n');
        return false;
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &window);
    QPointer<QWidget> target(&window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [target, first] {
        char buffer[64];
        while (::read(signalPipe[1], buffer, sizeof buffer) > 0) {
        }
        if (target && first)
            first();
        // Closed as by its close box; should the window refuse, quit anyway,
        // since whoever sent the signal asked for the end.
        if (!target || !target->close())
            QCoreApplication::quit();
    });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT}) {
        if (::sigaction(sig, &action, nullptr) != 0) {
            printErr("fraction-drill: не удаётся обработать сигнал " + std::to_string(sig) + ": " +
                     std::strerror(errno) + '\n');
            return false;
        }
    }
    return true;
}

} // namespace fd::platform
