#include "file_stamp.h"

#include <QDir>

#include <windows.h>

namespace fd::platform {

std::optional<FileStamp> fileStamp(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const QString native = QDir::toNativeSeparators(path);
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(native.utf16()), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FileStamp{(qint64(data.nFileSizeHigh) << 32) | qint64(data.nFileSizeLow),
                     (qint64(data.ftLastWriteTime.dwHighDateTime) << 32) | qint64(data.ftLastWriteTime.dwLowDateTime)};
}

} // namespace fd::platform
