#pragma once
// The results folder as files: every .json read by its content, whatever its
// name, each file once (a file is known by its name, size and modification
// time); a round counted once by its id however many copies of it the folder
// holds, and the files that are not counted listed with the reason, never
// hiding the good ones.

#include "class_results.h"
#include "file_stamp.h"
#include "folder_access.h"
#include "round.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fd::results {

// A file of the folder as it was read: a round, or why it is not one.
struct ResultFile {
    QString name;                          // the file's name in the folder
    std::optional<fd::round::Round> round; // the round, where readResultFile could read it
    std::optional<RoundRow> row;           // the table's row of it, where FolderScanner::scan counts it
    QString problem;                       // otherwise why not, in Russian
    // Of a round read: the id it is counted by (see roundId) and a digest of
    // what it holds, which tells a copy from another round of the same id.
    QString id;
    QByteArray digest;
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

// The id a round is counted by: a format 2 file's own; for a format 1 file,
// which has none, one made of what it holds (`digest`), so that its copies
// under any name count once.
QString roundId(const fd::round::Round& round, const QByteArray& digest);
// Whether a file of that name is read at all: a .json, in any case. Any other
// file in the folder (the teacher's table, a note) is simply not a round, and
// never listed as unreadable; a .json that is not a round still is.
bool isJsonName(const QString& name);

// Reads one file of the folder, at most MaxFileBytes of it; never throws.
ResultFile readResultFile(const QString& folder, const QString& name);
// Scans one folder; keeps what it has read, so a file is read again only when
// its size or modification time changes. Of the files of one id, a round
// counts once where they all hold the same (a copy, a renamed file: the
// program's own name is the one shown); where they differ, none counts and
// each is listed «не сходится». A row keeps all the window shows of its round
// (makeRow), the texts rounds share kept once, so nothing is read again when the
// teacher opens a round or writes the table. Not thread-safe: one thread at a time.
class FolderScanner {
public:
    explicit FolderScanner(QString folder);
    const QString& folder() const { return folder_; }
    FolderChanges scan();

private:
    struct Read {
        QString id;
        QByteArray digest;
    };
    void forget(const QString& name, QSet<QString>& touched);
    void place(const QString& id, QHash<QString, ResultFile>& fresh, FolderChanges& changes);

    QString folder_;
    QHash<QString, fd::platform::FileStamp> seen_;
    QHash<QString, Read> rounds_;      // every file read as a round
    QHash<QString, QStringList> byId_; // the files of each id
    QHash<QString, QString> shown_;    // the round files on show: "" counted, else why not
    SharedTexts texts_;                // the rows' shared texts, pruned after rows went
    bool scanned_ = false;
    int prunes_ = 0; // scans still to prune the texts at their start
};

} // namespace fd::results
