#include "command_line.h"
#include "process.h"

#include <QByteArray>
#include <QtGlobal>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <malloc.h>
#include <unistd.h>

namespace fd::platform {

void attachTerminal() {}

void shareOneHeap()
{
#ifdef M_ARENA_MAX // glibc's
    mallopt(M_ARENA_MAX, 1);
#endif
}

bool chooseWindowSystem(bool windowless, bool mayGoWithoutDisplay)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false; // a platform the user chose stands
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool offscreen = windowless || (mayGoWithoutDisplay && noDisplay);
    // A native Wayland window can neither place itself nor stay above other windows;
    // through XWayland it can both. So X first, Wayland where there is no X.
    qputenv("QT_QPA_PLATFORM", offscreen ? "offscreen" : "xcb;wayland");
    return offscreen;
}

QStringList commandLine(int argc, char* argv[])
{
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]); // UTF-8, as Qt takes it everywhere but Windows
    return words;
}

bool hasTerminal() { return isatty(STDERR_FILENO) == 1; }

void fixWindowTextEncoding()
{
    // Qt passes all text to Xlib as UTF-8 whatever the locale; under LANG=C or
    // none, Xlib would take those bytes for Latin-1 and the title in WM_NAME
    // would be garbled. Only the character type changes; messages, numbers
    // and dates keep the user's locale.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace fd::platform
