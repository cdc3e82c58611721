#include "whole_file_native.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fd::platform::native {

int lastError() { return errno; }
void clearError() { errno = 0; }

WriteProblem problemOf(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return WriteProblem::NoRoom;
    case EROFS: return WriteProblem::ReadOnly;
    case EACCES:
    case EPERM: return WriteProblem::NoRights;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO: return WriteProblem::NoFolder;
    case EISDIR: return WriteProblem::IsFolder;
    case EEXIST: return WriteProblem::Taken;
    default: return WriteProblem::Other;
    }
}

int syncFile(int handle)
{
    if (::fsync(handle) == 0)
        return 0;
    // EINVAL and EROFS: a file that cannot be synced, not a failed sync.
    if (errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return 0;
    return errno;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Some network file systems refuse the flag itself; every other answer stands.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // A second name made only where there is none, then the first one dropped.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    // No hard links here (a FAT stick): the name is asked first, and a plain
    // rename is the one left. A round's name is its own, so nothing else is
    // written under it in between.
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS && errno != EMLINK)
        return errno;
    struct stat there {};
    if (::lstat(target.constData(), &there) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace fd::platform::native
