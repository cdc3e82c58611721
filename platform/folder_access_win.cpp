#include "folder_access_native.h"

#include <QStorageInfo>

namespace fd::platform::native {

bool mayCreateFilesIn(const QString& folder)
{
    // Only a read-only volume says no (folder_access.h tells why).
    const QStorageInfo volume(folder);
    return !(volume.isValid() && volume.isReadOnly());
}

} // namespace fd::platform::native
