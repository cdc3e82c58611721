// A plain stand-in for the atomic save.
#include "save_file.h"

#include <QSaveFile>

namespace fd::editor {

SaveResult saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a buffered last write that fails goes unnoticed by commit() in Qt 6.4.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, QStringLiteral("Файл не удаётся создать: %1").arg(file.errorString())};
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {false, QStringLiteral("Файл не удаётся записать: %1").arg(why)};
    }
    if (!file.commit())
        return {false, QStringLiteral("Файл не удаётся записать: %1").arg(file.errorString())};
    return {true, {}};
}

} // namespace fd::editor
