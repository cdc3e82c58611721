/*
 * Leaves the writing to fd::platform::writeWholeFile and turns its outcome into a SaveResult. Each
 * problem the teacher can act on has its own sentence with a way out; the rest share a general one
 * that carries the writer's own reason.
 */
#include "save_file.h"

#include "whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace fd::editor {

SaveResult saveFile(const QString& path, const QByteArray& bytes)
{
    using fd::platform::WriteProblem;
    const fd::platform::WriteResult written = fd::platform::writeWholeFile(path, bytes);
    const QFileInfo target(path);
    // Made absolute with native separators, so that a relative path still names the full place in
    // the messages.
    const QString folder = QDir::toNativeSeparators(QFileInfo(target.absolutePath()).absoluteFilePath());
    // There is no default label, so a compiler that checks enum switches can point out a
    // WriteProblem value added later.
    switch (written.problem) {
    case WriteProblem::None: return {true, {}};
    case WriteProblem::NoFolder:
        return {false, QStringLiteral("Папки «%1» больше нет: может быть, флешку вынули или папку удалили. "
                                      "Сохраните урок в другое место.")
                           .arg(folder)};
    case WriteProblem::IsFolder:
        return {false, QStringLiteral("«%1» — это папка; выберите для урока другое имя.").arg(target.fileName())};
    case WriteProblem::NoRoom:
        return {false,
                QStringLiteral("На диске не хватило места. Освободите место или сохраните урок в другое место.")};
    case WriteProblem::ReadOnly:
        return {false, QStringLiteral("Диск или флешка открыты только для чтения. Сохраните урок в другое место.")};
    case WriteProblem::NoRights:
        return {false, QStringLiteral("Нет прав на запись в папку «%1». Сохраните урок в другое место.").arg(folder)};
    case WriteProblem::Taken:
    case WriteProblem::Stopped: // the editor never stops its own save
    case WriteProblem::Other: break;
    }
    // Reached only by the cases that break above. This is the one message that shows written.why,
    // as nothing more exact is known to tell the teacher.
    return {false, QStringLiteral("Урок не удалось сохранить (%1). Сохраните его в другое место.").arg(written.why)};
}

} // namespace fd::editor
