/*
 * Turns a picked folder into the text stored in the lesson, and a folder's state into a warning
 * for the teacher. The two functions share no state and are called separately:
 * resultsFolderValue() compares paths, while resultsFolderNote() asks platform::folderAccess about
 * the folder as it is now.
 */
#include "results_folder.h"

#include "folder_access.h"

#include <QDir>
#include <QFileInfo>

namespace fd::editor {
namespace {

// The folder's own path, through any link, where it is there.
QString realPath(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a path that does not exist; the absolute path then stands
    // in, with its links unresolved.
    const QString real = info.canonicalFilePath();
    return QDir::cleanPath(real.isEmpty() ? info.absoluteFilePath() : real);
}

} // namespace

QString resultsFolderValue(const QString& chosen, const QString& lessonFile)
{
    const QString folder = realPath(chosen);
    const QString absolute = QDir::toNativeSeparators(folder);
    if (lessonFile.isEmpty())
        return absolute;
    // Both sides go through realPath(), or a link in one of them would make a folder under the
    // lesson's look foreign. For a lesson in /уроки, /уроки/5 Б/результаты gives «5 Б/результаты»,
    // while /итоги gives «../итоги» and is stored absolute. Only «..» as a whole first part
    // counts, so a folder named «..старое» stays relative.
    const QString relative = QDir(realPath(QFileInfo(lessonFile).absolutePath())).relativeFilePath(folder);
    // Another drive gives an absolute path back; a folder beside or above the lesson's begins with «..».
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")))
        return absolute;
    return relative;
}

QString resultsFolderNote(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QString shown = QDir::toNativeSeparators(folder);
    // The check gets the path as passed in; the native separators are only for the message.
    switch (platform::folderAccess(folder)) {
    case platform::FolderAccess::Writable: break;
    case platform::FolderAccess::Missing:
        return QStringLiteral("Папки «%1» с этого компьютера не видно. Создайте её до урока, иначе раунды "
                              "учеников останутся на их компьютерах.")
            .arg(shown);
    case platform::FolderAccess::NotAFolder:
        return QStringLiteral("«%1» — файл, а не папка. Назовите папку, иначе раунды учеников останутся на их "
                              "компьютерах.")
            .arg(shown);
    case platform::FolderAccess::ReadOnly:
        return QStringLiteral("В папку «%1» с этого компьютера записать нельзя. Разрешите ученикам запись в неё "
                              "до урока, иначе раунды останутся на их компьютерах.")
            .arg(shown);
    }
    return {};
}

} // namespace fd::editor
