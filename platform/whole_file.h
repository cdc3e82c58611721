// A file written whole or not at all. The bytes go to a temporary file of its
// own beside the target (made anew, under a name no other program can take
// first), every write checked, flushed to the disk, and only then renamed into
// place. A failure, a full disk among them, leaves the old file byte for byte
// as it was and no temporary file behind; it is never written over in place.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

namespace fd::platform {

enum class WholeFile {
    Replace,    // a file already there is replaced; its rights, and a link to it, are kept
    CreateOnly, // never over a file already there: that comes back as Taken, and nothing is written
};

// Why a file was not written, as far as what to tell the user depends on it.
enum class WriteProblem {
    None,
    NoFolder, // the folder is not there or cannot be reached (a stick pulled out, a share gone)
    IsFolder, // a folder has the file's name
    NoRoom,   // the disk, or this user's share of it, is full
    ReadOnly, // the disk or stick is read-only
    NoRights, // this user may not write there
    Taken,    // CreateOnly: a file of that name is there already
    Stopped,  // `stop` was set before the file was put in place: nothing written
    Other,    // anything else; `why` holds the system's own words
};

struct WriteResult {
    WriteProblem problem = WriteProblem::None;
    // Plain Russian, a phrase without a capital or a full stop («на диске не
    // хватило места»), naming no path: the caller says which file it was.
    QString why;
    bool ok() const { return problem == WriteProblem::None; }
};

// Writes `bytes` to `path` whole, or not at all. The folder is not made. The
// file's data is on the disk before the new name is (fsync, FlushFileBuffers);
// a CreateOnly file's name too, once this returns, so that a caller may drop
// its own copy (Linux: the folder synced; Windows: the rename written through).
// Where `stop` is given, it is looked at before the temporary is made and
// again just before the new name: a write the user stopped while a share held
// it leaves nothing behind.
WriteResult writeWholeFile(const QString& path, const QByteArray& bytes, WholeFile mode = WholeFile::Replace,
                           const std::atomic<bool>* stop = nullptr);

// The name a CreateOnly write's temporary file takes beside fileName: a dot,
// fileName, a dot, eight hex digits of `random`, «.part». 15 bytes longer than
// fileName in UTF-8; begun with a dot and ended in .part, it is a name the
// teacher's window passes by.
QString temporaryFileName(const QString& fileName, quint32 random);

} // namespace fd::platform
