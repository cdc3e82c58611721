// The one question behind folderAccess (folder_access.h) that Linux and
// Windows answer differently; for folder_access.cpp alone.
#pragma once

#include <QString>

namespace fd::platform::native {

// Whether this user may create files in the folder at the absolute path
// `folder`, which is there.
bool mayCreateFilesIn(const QString& folder);

} // namespace fd::platform::native
