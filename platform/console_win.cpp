#include "console.h"

#include <QString>
#include <QtGlobal>

#include <windows.h>

#include <cstdio>
#include <string>

namespace fd::platform {
namespace {

// To a console as UTF-16: its code page (866 or 1251 on a Russian system)
// would show UTF-8 bytes as other letters. Elsewhere the bytes as they are.
void print(DWORD which, std::FILE* stream, std::string_view utf8)
{
    const HANDLE h = GetStdHandle(which);
    DWORD mode;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode) || utf8.empty()) {
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        return;
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    std::fflush(stream); // what the C library holds comes first
    DWORD written;
    WriteConsoleW(h, wide.data(), DWORD(wide.size()), &written, nullptr);
}

} // namespace

void printOut(std::string_view utf8) { print(STD_OUTPUT_HANDLE, stdout, utf8); }

void printErr(std::string_view utf8) { print(STD_ERROR_HANDLE, stderr, utf8); }

namespace {

QtMessageHandler qtsOwn = nullptr;

void toStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN) {
        qtsOwn(type, context, message);
        return;
    }
    const QString line = qFormatLogMessage(type, context, message);
    if (!line.isNull()) // a message pattern that leaves it out
        printErr((line + QLatin1Char('\n')).toStdString());
}

} // namespace

void routeQtMessages() { qtsOwn = qInstallMessageHandler(toStandardError); }

} // namespace fd::platform
