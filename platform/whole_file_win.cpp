#include "whole_file_native.h"

#include <QDir>

#include <io.h>
#include <windows.h>

namespace fd::platform::native {

int lastError() { return int(::GetLastError()); }
void clearError() { ::SetLastError(ERROR_SUCCESS); }

WriteProblem problemOf(int error)
{
    switch (DWORD(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteProblem::NoRoom;
    case ERROR_WRITE_PROTECT: return WriteProblem::ReadOnly;
    case ERROR_ACCESS_DENIED: return WriteProblem::NoRights;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NOT_READY: return WriteProblem::NoFolder;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return WriteProblem::Taken;
    default: return WriteProblem::Other;
    }
}

int syncFile(int handle)
{
    // Qt hands out a C runtime descriptor over its own file handle.
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(handle));
    if (file == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    if (::FlushFileBuffers(file))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_INVALID_FUNCTION ? 0 : int(error); // a device that keeps no buffers
}

// MoveFileEx's write-through below writes a renamed name out before it returns.
void syncFolder(const QString&) {}

int renameNoReplace(const QString& from, const QString& to)
{
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    // Without MOVEFILE_REPLACE_EXISTING, a file already at `to` fails it.
    if (::MoveFileExW(reinterpret_cast<const wchar_t*>(source.utf16()),
                      reinterpret_cast<const wchar_t*>(target.utf16()), MOVEFILE_WRITE_THROUGH))
        return 0;
    return int(::GetLastError());
}

} // namespace fd::platform::native
