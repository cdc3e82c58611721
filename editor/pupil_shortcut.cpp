// A plain stand-in: a desktop entry on Linux, nothing yet on Windows.
#include "pupil_shortcut.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace fd::editor {

QString pupilShortcutSuffix()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".lnk");
#else
    return QStringLiteral(".desktop");
#endif
}

SaveResult writePupilShortcut(const QString& shortcutPath, const QString& lessonPath)
{
#ifdef Q_OS_WIN
    Q_UNUSED(shortcutPath);
    Q_UNUSED(lessonPath);
    return {false, QStringLiteral("Ярлык пока не создаётся")};
#else
    // The three values go into one arg call, which fills the placeholders in a single pass: a
    // lesson named "50%2" keeps its "%2" in Name. completeBaseName cuts only the last suffix, so
    // "a.b.toml" gives "a.b".
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" \"%3\"\n"
                                         "Icon=io.github.fraction_drill\n")
                              .arg(QFileInfo(lessonPath).completeBaseName(), QCoreApplication::applicationFilePath(),
                                   QFileInfo(lessonPath).absoluteFilePath());
    // A failed write reaches the caller with saveFile's own message.
    return saveFile(shortcutPath, entry.toUtf8());
#endif
}

} // namespace fd::editor
