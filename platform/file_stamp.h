// A file's size and modification stamp, asked of the file system directly:
// QFileInfo::lastModified turns every time into local time first, which costs
// more than the listing itself in a folder of thousands of files.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace fd::platform {

struct FileStamp {
    qint64 size = 0;
    qint64 modified = 0; // the file system's own count: compared, never shown
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; nothing where `path` is not one or cannot be read.
std::optional<FileStamp> fileStamp(const QString& path);

} // namespace fd::platform
