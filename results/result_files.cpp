#include "result_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace fd::results {

bool isUnfinishedName(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".part"));
}

bool isRoundName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_.+_[0-9a-f]{8}\\.json$"));
    return pattern.match(name).hasMatch();
}

bool isJsonName(const QString& name) { return name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive); }

ResultFile readResultFile(const QString& folder, const QString& name)
{
    ResultFile result{name, std::nullopt, std::nullopt, QString()};
    if (!isRoundName(name)) {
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
    if (auto* why = std::get_if<std::string>(&read))
        result.problem = QString::fromStdString(*why);
    else
        result.round = std::move(std::get<fd::round::Round>(read));
    return result;
}

std::optional<fd::round::Round> wholeRound(const QString& folder, const QString& name)
{
    return readResultFile(folder, name).round;
}

FolderScanner::FolderScanner(QString folder) : folder_(std::move(folder)) {}

FolderChanges FolderScanner::scan()
{
    FolderChanges changes;
    changes.first = !scanned_;
    scanned_ = true;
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
            *it = *now;
        } else {
            seen_.insert(name, *now);
        }
        ResultFile file = readResultFile(folder_, name);
        // The row is made here, on the scanning thread, so that what it does not
        // keep is freed before the next file is read, and its room used again.
        if (file.round) {
            file.row = makeRow(name, std::move(*file.round));
            file.round.reset();
        }
        changes.added.push_back(std::move(file));
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (!present.contains(it.key())) {
            changes.removed.push_back(it.key());
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    return changes;
}

} // namespace fd::results
