#include "whole_file.h"

#include "folder_access.h"
#include "whole_file_native.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>

namespace fd::platform {
namespace {

QString reasonOf(WriteProblem problem, const QString& system)
{
    switch (problem) {
    case WriteProblem::None: return {};
    case WriteProblem::NoFolder: return QStringLiteral("папки нет или она недоступна");
    case WriteProblem::IsFolder: return QStringLiteral("под этим именем уже есть папка");
    case WriteProblem::NoRoom: return QStringLiteral("на диске не хватило места");
    case WriteProblem::ReadOnly: return QStringLiteral("диск открыт только для чтения");
    case WriteProblem::NoRights: return QStringLiteral("нет прав на запись в эту папку");
    case WriteProblem::Taken: return QStringLiteral("файл с этим именем уже есть");
    case WriteProblem::Stopped: return QStringLiteral("запись отменена");
    case WriteProblem::Other: break;
    }
    return system.isEmpty() ? QStringLiteral("система не сказала почему") : system;
}

WriteResult result(WriteProblem problem, const QString& system = {}) { return {problem, reasonOf(problem, system)}; }

bool isStopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

// Why a write failed: told first by what the folder and the disk look like
// now, then by the system's error (not every system sets one for every step).
WriteResult failed(const QString& path, qint64 size, int error, const QString& system)
{
    const WriteProblem told = error != 0 ? native::problemOf(error) : WriteProblem::Other;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return result(WriteProblem::NoFolder);
    if (target.isDir())
        return result(WriteProblem::IsFolder);
    const QStorageInfo disk(folder);
    // A network file system may tell no sizes at all (0 of 0 bytes): no sign of a full disk.
    if (told == WriteProblem::NoRoom ||
        (disk.isValid() && disk.bytesTotal() > 0 && disk.bytesAvailable() < size + 4096))
        return result(WriteProblem::NoRoom);
    if (told == WriteProblem::ReadOnly || (disk.isValid() && disk.isReadOnly()))
        return result(WriteProblem::ReadOnly);
    if (told == WriteProblem::NoRights || folderAccess(folder) == FolderAccess::ReadOnly ||
        (target.exists() && !target.isWritable()))
        return result(WriteProblem::NoRights);
    if (told == WriteProblem::NoFolder)
        return result(WriteProblem::NoFolder);
    return result(WriteProblem::Other, error != 0 ? qt_error_string(error) : system);
}

// Every byte written, or false: the file is unbuffered, so a full disk fails
// the write that finds no room, never a flush that Qt 6.4's QSaveFile::commit()
// would not notice.
bool writeAll(QFileDevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return file.flush() && file.error() == QFileDevice::NoError;
}

// Every byte written and on the disk, or false with the system's error.
bool written(QFileDevice& file, const QByteArray& bytes, int* error, QString* system)
{
    native::clearError();
    if (!writeAll(file, bytes)) {
        *error = native::lastError();
        *system = file.errorString();
        return false;
    }
    if ((*error = native::syncFile(file.handle())) != 0) {
        *system = qt_error_string(*error);
        return false;
    }
    return true;
}

WriteResult replace(const QString& path, const QByteArray& bytes, const std::atomic<bool>* stop)
{
    QSaveFile file(path);
    // Never the old file written over in place where no temporary file can be made beside it.
    file.setDirectWriteFallback(false);
    native::clearError();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, bytes.size(), native::lastError(), file.errorString());
    int error = 0;
    QString system;
    if (!written(file, bytes, &error, &system)) {
        file.cancelWriting();
        file.commit(); // only removes the temporary file
        return failed(path, bytes.size(), error, system);
    }
    if (isStopped(stop)) {
        file.cancelWriting();
        file.commit(); // only removes the temporary file
        return result(WriteProblem::Stopped);
    }
    native::clearError();
    if (!file.commit())
        return failed(path, bytes.size(), native::lastError(), file.errorString());
    return {};
}

WriteResult createOnly(const QString& path, const QByteArray& bytes, const std::atomic<bool>* stop)
{
    const QFileInfo target(path);
    // Asked of this one name only: the folder is never listed.
    if (target.exists() || target.isSymLink())
        return result(target.isDir() ? WriteProblem::IsFolder : WriteProblem::Taken);
    const QDir folder = target.absoluteDir();
    QFile file;
    for (int attempt = 1;; ++attempt) {
        file.setFileName(folder.filePath(temporaryFileName(target.fileName(), QRandomGenerator::system()->generate())));
        native::clearError();
        // Made anew or not at all (O_EXCL, CREATE_NEW): never a file another program put there first.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const int error = native::lastError();
        if (attempt < 8 && QFileInfo::exists(file.fileName()))
            continue; // that name was taken: another
        return failed(path, bytes.size(), error, file.errorString());
    }
    const QString temporary = file.fileName();
    int error = 0;
    QString system;
    bool ok = written(file, bytes, &error, &system);
    native::clearError();
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        error = native::lastError();
        system = file.errorString();
    }
    if (!ok) {
        QFile::remove(temporary);
        return failed(path, bytes.size(), error, system);
    }
    if (isStopped(stop)) {
        QFile::remove(temporary);
        return result(WriteProblem::Stopped);
    }
    // Not QFile::rename: where the system cannot rename, it copies, and a copy
    // that fails halfway would leave a short file under the final name.
    if (const int refused = native::renameNoReplace(temporary, path); refused != 0) {
        QFile::remove(temporary);
        const QFileInfo now(path);
        if (now.exists() || now.isSymLink())
            return result(now.isDir() ? WriteProblem::IsFolder : WriteProblem::Taken);
        return failed(path, bytes.size(), refused, qt_error_string(refused));
    }
    native::syncFolder(folder.absolutePath());
    return {};
}

} // namespace

WriteResult writeWholeFile(const QString& path, const QByteArray& bytes, WholeFile mode, const std::atomic<bool>* stop)
{
    if (isStopped(stop))
        return result(WriteProblem::Stopped);
    return mode == WholeFile::CreateOnly ? createOnly(path, bytes, stop) : replace(path, bytes, stop);
}

QString temporaryFileName(const QString& fileName, quint32 random)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".%1.part").arg(random, 8, 16, QLatin1Char('0'));
}

} // namespace fd::platform
