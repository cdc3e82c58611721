#pragma once
// The results folder as files: which names are rounds, reading each round once
// (a file is known by its name, size and modification time), and the files that
// are not rounds listed with the reason, never hiding the good ones.

#include "class_results.h"
#include "file_stamp.h"
#include "folder_access.h"
#include "round.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace fd::results {

// A file of the folder as it was read: a round, or why it is not one.
struct ResultFile {
    QString name;                          // the file's name in the folder
    std::optional<fd::round::Round> round; // the round, where readResultFile could read it
    std::optional<RoundRow> row;           // the table's row of it, where FolderScanner::scan read it
    QString problem;                       // otherwise why not, in Russian
};

// What changed in the folder since the last scan.
struct FolderChanges {
    std::vector<ResultFile> added; // new files, and files that changed (their old reading is in removed)
    std::vector<QString> removed;  // names gone, or read again
    QString folderProblem;         // the folder itself could not be listed; empty when it could
    // Whether this computer could put a round there (the pupils' may, where it cannot).
    fd::platform::FolderAccess access = fd::platform::FolderAccess::Writable;
    bool first = false; // the first scan of this folder
};

// Whether a name is one the pupils' program writes while it is still writing
// (a `.part` file, or a name beginning with a dot): never shown.
bool isUnfinishedName(const QString& name);
// Whether a name is a round's: ГГГГ-ММ-ДД_ЧЧ-ММ-СС_<name>_<8 lowercase hex>.json.
bool isRoundName(const QString& name);
// Whether a file of that name is read at all: a .json, in any case. Any other
// file in the folder (the teacher's table, a note) is simply not a round, and
// never listed as unreadable; a .json that is not a round still is.
bool isJsonName(const QString& name);

// Reads one file of the folder, at most MaxFileBytes of it; never throws.
ResultFile readResultFile(const QString& folder, const QString& name);
// One round with all its tasks, read again (the table's rows keep only what
// they show); nothing where the file cannot be read any more.
std::optional<fd::round::Round> wholeRound(const QString& folder, const QString& name);

// Scans one folder; keeps what it has read, so a file is read again only when
// its size or modification time changes. Not thread-safe: one thread at a time.
class FolderScanner {
public:
    explicit FolderScanner(QString folder);
    const QString& folder() const { return folder_; }
    FolderChanges scan();

private:
    QString folder_;
    QHash<QString, fd::platform::FileStamp> seen_;
    bool scanned_ = false;
};

} // namespace fd::results
