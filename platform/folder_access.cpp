#include "folder_access.h"

#include "folder_access_native.h"

#include <QFileInfo>

namespace fd::platform {

FolderAccess folderAccess(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FolderAccess::Missing;
    if (!info.isDir())
        return FolderAccess::NotAFolder;
    return native::mayCreateFilesIn(info.absoluteFilePath()) ? FolderAccess::Writable : FolderAccess::ReadOnly;
}

} // namespace fd::platform
