#include "pupil_shortcut.h"

#include "lesson.h"

#include <QFileInfo>

#include <filesystem>

namespace fd::editor {

QString pupilShortcutName(const QString& lessonPath)
{
    const QFileInfo info(lessonPath);
    const QByteArray utf8 = info.absoluteFilePath().toUtf8();
    const lesson::Read read =
        lesson::readFile(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), info.fileName().toStdString());
    if (read.lesson)
        return QString::fromStdString(read.lesson->topic).simplified();
    const QString base = info.completeBaseName();
    return base.isEmpty() ? QStringLiteral("Урок") : base;
}

} // namespace fd::editor
