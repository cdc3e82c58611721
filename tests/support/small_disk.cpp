/*
 * Runs the system's mount and umount commands to keep a tmpfs over a folder for the object's
 * lifetime, and takes up its room with one ordinary file.
 */
#include "small_disk.h"

#include "child_process.h"

#include <QFile>

namespace fd::test {

SmallDisk::SmallDisk(const QString& at) : mountPoint(at)
{
    mounted = succeeds({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint});
}

SmallDisk::~SmallDisk()
{
    // After a failed mount there is nothing of this object's to unmount.
    if (mounted)
        succeeds({QStringLiteral("umount"), mountPoint});
}

bool SmallDisk::remount(const char* mode)
{
    return succeeds(
        {QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,") + QLatin1String(mode), mountPoint});
}

QString SmallDisk::filler() const { return mountPoint + QStringLiteral("/filler"); }

bool SmallDisk::fill()
{
    // Unbuffered, so that the write that finds no room is the one that fails.
    QFile f(filler());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'f');
    // A short count or -1 ends the loop; 64 KB holds at most 128 such blocks.
    while (f.write(block) == block.size()) {
    }
    return true;
}

// False when there is no filler to remove.
bool SmallDisk::unfill() { return QFile::remove(filler()); }

} // namespace fd::test
