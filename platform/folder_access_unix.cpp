#include "folder_access.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace fd::platform {

FolderAccess folderAccess(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FolderAccess::Missing;
    if (!info.isDir())
        return FolderAccess::NotAFolder;
    // The kernel's own answer for this user, a read-only mount included: a new
    // file in a folder needs both the right to write it and to search it.
    if (::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) != 0)
        return FolderAccess::ReadOnly;
    return FolderAccess::Writable;
}

} // namespace fd::platform
