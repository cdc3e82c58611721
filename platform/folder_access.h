// Whether this computer's user can put files in a folder, asked of the folder
// alone: nothing is created, listed or changed in it, so a check may ask of a
// class's results folder, a drop box the pupils cannot list included.
#pragma once

#include <QString>

namespace fd::platform {

enum class FolderAccess {
    Writable,   // there, and a file can be created in it, as far as this computer tells
    Missing,    // not there, or not reachable from here (a share not mounted, a folder above it closed)
    NotAFolder, // a file of that name
    ReadOnly,   // there, but this user may not create files in it (rights, a read-only disk)
};

// The access of this computer's user to the folder at `path`. On Windows only
// a read-only volume counts as ReadOnly: a folder's read-only attribute means
// nothing to Windows, and the folder's rights are not asked (a share may let
// the pupils' accounts write where the teacher's may not).
FolderAccess folderAccess(const QString& path);

} // namespace fd::platform
