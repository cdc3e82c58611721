#include "command_line.h"
#include "process.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

namespace fd::platform {

namespace {

bool isConsole(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR; }

} // namespace

// The Windows heap is shared by every thread already.
void shareOneHeap() {}

void attachTerminal()
{
    // A GUI program gets no console of its own: where it was started from a
    // command prompt and its output goes nowhere else, it borrows that one, so
    // --check and --help can be read there.
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if ((err == nullptr || err == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

// Windows has one window system, which needs no display to draw offscreen
// pages, and Qt talks to it in UTF-16 whatever the code page: nothing to
// choose or fix.
bool chooseWindowSystem(bool, bool) { return false; }
void fixWindowTextEncoding() {}

QStringList commandLine(int, char*[])
{
    QStringList words;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            words << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
    return words;
}

bool hasTerminal() { return isConsole(GetStdHandle(STD_ERROR_HANDLE)); }

} // namespace fd::platform
