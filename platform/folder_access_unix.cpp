#include "folder_access_native.h"

#include <QFile>

#include <unistd.h>

namespace fd::platform::native {

bool mayCreateFilesIn(const QString& folder)
{
    // The kernel's own answer for this user, a read-only mount included: a new
    // file in a folder needs both the right to write it and to search it.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace fd::platform::native
