#pragma once
// Saving a file so that a failure never leaves half of it.

#include <QByteArray>
#include <QString>

namespace fd::editor {

// Writes bytes to path atomically (QSaveFile, unbuffered, every write checked); on failure the old
// file is untouched and the result says why in plain Russian.
struct SaveResult {
    bool ok = false;
    QString error;
};
SaveResult saveFile(const QString& path, const QByteArray& bytes);

} // namespace fd::editor
