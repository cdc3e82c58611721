#include "save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace fd::editor {
namespace {

// Why a save failed, told from what the folder and the disk look like now
// (errno only where they do not tell: it is not set on every system).
QString whyNot(const QString& path, qint64 size, int error, const QString& system)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("Папки «%1» больше нет: может быть, флешку вынули или папку удалили. "
                              "Сохраните урок в другое место.")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (target.isDir())
        return QStringLiteral("«%1» — это папка; выберите для урока другое имя.").arg(target.fileName());
    const QStorageInfo disk(folder.absoluteFilePath());
    if (error == ENOSPC
#ifdef EDQUOT
        || error == EDQUOT
#endif
        || (disk.isValid() && disk.bytesAvailable() < size + 4096))
        return QStringLiteral("На диске не хватило места. Освободите место или сохраните урок в другое место.");
    if (error == EROFS || (disk.isValid() && disk.isReadOnly()))
        return QStringLiteral("Диск или флешка открыты только для чтения. Сохраните урок в другое место.");
    if (error == EACCES || error == EPERM || !folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("Нет прав на запись в папку «%1». Сохраните урок в другое место.")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return QStringLiteral("Урок не удалось сохранить (%1). Сохраните его в другое место.").arg(system);
}

} // namespace

SaveResult saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Never write over the old file in place: where no temporary file can be
    // made beside it, the save fails.
    file.setDirectWriteFallback(false);
    errno = 0;
    // Unbuffered: every write reaches the file at once and says whether it
    // did. Qt 6.4's commit() does not notice a failed final flush of its buffer
    // and would rename a short file over the lesson.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        return {false, whyNot(path, bytes.size(), error, file.errorString())};
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const int error = errno;
            const QString system = file.errorString();
            file.cancelWriting();
            file.commit(); // removes the temporary file
            return {false, whyNot(path, bytes.size(), error, system)};
        }
        done += n;
    }
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const int error = errno;
        const QString system = file.errorString();
        file.cancelWriting();
        file.commit();
        return {false, whyNot(path, bytes.size(), error, system)};
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        return {false, whyNot(path, bytes.size(), error, file.errorString())};
    }
    return {true, {}};
}

} // namespace fd::editor
