#include "folder_access.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace fd::platform {

FolderAccess folderAccess(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FolderAccess::Missing;
    if (!info.isDir())
        return FolderAccess::NotAFolder;
    const QStorageInfo volume(info.absoluteFilePath());
    if (volume.isValid() && volume.isReadOnly())
        return FolderAccess::ReadOnly;
    return FolderAccess::Writable;
}

} // namespace fd::platform
