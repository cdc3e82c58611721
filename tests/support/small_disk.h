#pragma once
// A disk a test mounts: a 64 KB tmpfs, so that it can be filled, made
// read-only and pulled out like a USB stick under the folder a program
// writes to. Mounting needs root, whose rights would otherwise ignore a
// folder's permission bits; where the machine refuses, `mounted` is false
// and the test says it skipped.
#include <QString>

namespace fd::test {

struct SmallDisk {
    const QString mountPoint;
    bool mounted = false;

    explicit SmallDisk(const QString& at); // an existing folder
    ~SmallDisk();                          // unmounts it
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool remount(const char* mode); // "ro" or "rw"
    // A file at the disk's top written until no more fits, and that file.
    bool fill();
    bool unfill();
    QString filler() const;
};

} // namespace fd::test
