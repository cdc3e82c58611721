#include "result_files.h"

#include "file_name.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace fd::results {

bool isUnfinishedName(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".part"));
}

QString roundId(const fd::round::Round& round, const QByteArray& digest)
{
    if (!round.id.empty())
        return QString::fromStdString(round.id);
    // Not a form a format 2 id takes (eight hex digits): the two never meet.
    return QStringLiteral("format1:") + QString::fromLatin1(digest.toHex());
}

bool isJsonName(const QString& name) { return name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive); }

ResultFile readResultFile(const QString& folder, const QString& name)
{
    ResultFile result{name, std::nullopt, std::nullopt, QString(), QString(), QByteArray()};
    // Any name: a round copied from a stick or saved by a mail program as «… (1).json» is still one.
    if (!name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        result.problem = QStringLiteral("не файл результата");
        return result;
    }
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("не открывается: ") + file.errorString();
        return result;
    }
    // The size is checked before reading, and the read stops past the limit
    // in case the file grew in between.
    if (file.size() > fd::round::MaxFileBytes) {
        result.problem = QStringLiteral("больше 1 МБ: не прочитан");
        return result;
    }
    const QByteArray bytes = file.read(fd::round::MaxFileBytes + 1);
    if (bytes.size() > fd::round::MaxFileBytes) {
        result.problem = QStringLiteral("больше 1 МБ: не прочитан");
        return result;
    }
    auto read = fd::round::fromJson(bytes);
    if (auto* why = std::get_if<std::string>(&read)) {
        result.problem = QString::fromStdString(*why);
        return result;
    }
    result.round = std::move(std::get<fd::round::Round>(read));
    // What the round holds as this program reads it: the same round saved
    // with other spaces or line ends is still the same.
    result.digest = fd::round::digest(*result.round);
    result.id = roundId(*result.round, result.digest);
    return result;
}

FolderScanner::FolderScanner(QString folder) : folder_(std::move(folder)) {}

FolderChanges FolderScanner::scan()
{
    FolderChanges changes;
    changes.first = !scanned_;
    scanned_ = true;
    if (prunes_ > 0) {
        // The rows a scan removed leave the window once it has taken the changes:
        // by this scan as a rule, else by the next.
        texts_.prune();
        --prunes_;
    }
    QDir dir(folder_);
    dir.setSorting(QDir::Unsorted);
    changes.access = fd::platform::folderAccess(folder_);
    if (!dir.exists()) {
        changes.folderProblem = QStringLiteral("папки нет или она недоступна");
        // What was shown stays shown: a share that drops for a moment loses nothing on screen.
        return changes;
    }
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QSet<QString> present;
    present.reserve(names.size());
    QSet<QString> touched;            // the ids whose files came, changed or went
    QHash<QString, ResultFile> fresh; // the rounds read in this scan, to be placed by their ids
    for (const QString& name : names) {
        if (isUnfinishedName(name) || !isJsonName(name))
            continue;
        const std::optional<fd::platform::FileStamp> now = fd::platform::fileStamp(dir.filePath(name));
        if (!now)
            continue; // gone since the listing: the next scan sees it gone
        present.insert(name);
        auto it = seen_.find(name);
        if (it != seen_.end()) {
            if (*it == *now)
                continue;
            changes.removed.push_back(name);
            forget(name, touched);
            *it = *now;
        } else {
            seen_.insert(name, *now);
        }
        ResultFile file = readResultFile(folder_, name);
        if (!file.round) {
            changes.added.push_back(std::move(file));
            continue;
        }
        // The row is made here, on the scanning thread, so that what it does not
        // keep is freed before the next file is read, and its room used again.
        file.row = makeRow(name, std::move(*file.round), &texts_);
        file.round.reset();
        rounds_.insert(name, {file.id, file.digest});
        byId_[file.id].append(name);
        touched.insert(file.id);
        fresh.insert(name, std::move(file));
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (!present.contains(it.key())) {
            changes.removed.push_back(it.key());
            forget(it.key(), touched);
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& id : touched)
        place(id, fresh, changes);
    if (!changes.removed.empty())
        prunes_ = 2;
    return changes;
}

// A file that changed or went: no longer one of its id's, and no longer on show
// (the scan lists it as removed).
void FolderScanner::forget(const QString& name, QSet<QString>& touched)
{
    shown_.remove(name);
    const auto it = rounds_.constFind(name);
    if (it == rounds_.constEnd())
        return;
    const QString id = it->id;
    rounds_.erase(it);
    touched.insert(id);
    QStringList& files = byId_[id];
    files.removeAll(name);
    if (files.isEmpty())
        byId_.remove(id);
}

// Shows the files of one id as they now stand: one of them counted, where all
// hold the same round; each listed with the others named, where they do not.
void FolderScanner::place(const QString& id, QHash<QString, ResultFile>& fresh, FolderChanges& changes)
{
    QStringList files = byId_.value(id);
    std::sort(files.begin(), files.end());
    QSet<QByteArray> digests;
    for (const QString& name : files)
        digests.insert(rounds_.value(name).digest);
    QHash<QString, QString> want; // as shown_: "" counted, else why not; a copy not at all
    if (digests.size() == 1) {
        // The one on show stays; else the program's own name before a copy's, then the first.
        auto counted = std::find_if(files.cbegin(), files.cend(), [this](const QString& n) {
            const auto it = shown_.constFind(n);
            return it != shown_.constEnd() && it->isEmpty();
        });
        if (counted == files.cend())
            counted = std::find_if(files.cbegin(), files.cend(), fd::round::isRoundFileName);
        if (counted == files.cend())
            counted = files.cbegin();
        want.insert(*counted, QString());
    } else {
        for (const QString& name : files) {
            QStringList others;
            for (const QString& other : files)
                if (other != name)
                    others << QStringLiteral("«%1»").arg(other);
            // What tells the teacher first, the file's name last: a narrow column cuts the end off.
            want.insert(name,
                        (others.size() == 1 ? QStringLiteral("не сходится: тот же раунд записан иначе в файле %1")
                                            : QStringLiteral("не сходится: тот же раунд записан иначе в файлах %1"))
                            .arg(others.join(QStringLiteral(", "))));
        }
    }
    for (const QString& name : files) {
        const auto was = shown_.constFind(name);
        const auto will = want.constFind(name);
        const bool isFresh = fresh.contains(name);
        if (!isFresh && (was == shown_.constEnd()) == (will == want.constEnd()) &&
            (was == shown_.constEnd() || *was == *will))
            continue; // shown as it was
        if (was != shown_.constEnd()) {
            changes.removed.push_back(name);
            shown_.erase(was);
        }
        ResultFile file = isFresh ? fresh.take(name) : ResultFile{name, {}, {}, {}, {}, {}};
        if (will == want.constEnd())
            continue; // a copy of the round counted
        if (!will->isEmpty()) {
            file.row.reset();
            file.problem = *will;
        } else if (!file.row) {
            // A copy that now stands for its round, the one counted gone: read again.
            ResultFile again = readResultFile(folder_, name);
            if (!again.round || again.digest != rounds_.value(name).digest) {
                // Changed since it was read: the next scan reads it as new.
                QSet<QString> ignored;
                forget(name, ignored);
                seen_.remove(name);
                continue;
            }
            again.row = makeRow(name, std::move(*again.round), &texts_);
            again.round.reset();
            file = std::move(again);
        }
        shown_.insert(name, *will);
        changes.added.push_back(std::move(file));
    }
}

} // namespace fd::results
