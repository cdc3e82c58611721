#pragma once
// Saving a file so that a failure never leaves half of it: the old file or the
// new one, nothing in between, and no temporary file behind.

#include <QByteArray>
#include <QString>

namespace fd::editor {

struct SaveResult {
    bool ok = false;
    QString error; // plain Russian: why it failed and what to do
};

// Writes bytes to path whole, through a temporary file beside it
// (fd::platform::writeWholeFile). On failure the old file is byte for byte as
// it was, and the teacher is told why and what to do.
SaveResult saveFile(const QString& path, const QByteArray& bytes);

} // namespace fd::editor
