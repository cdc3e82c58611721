// The pupils' shortcut on Linux: a desktop entry that starts the drill on the lesson.
#include "pupil_shortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fd::editor {
namespace {

// A value of a desktop entry: backslashes doubled, no line breaks.
QString entryValue(QString s)
{
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return s;
}

// One argument of Exec: in double quotes, with ", `, $ and \ escaped inside
// them and % doubled (a field code otherwise); then as a value, whose
// backslashes are doubled again.
QString execArgument(const QString& arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return entryValue(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

} // namespace

QString pupilShortcutSuffix() { return QStringLiteral(".desktop"); }

SaveResult writePupilShortcut(const QString& shortcutPath, const QString& lessonPath)
{
    const QString lesson = QDir::cleanPath(QFileInfo(lessonPath).absoluteFilePath());
    for (const QChar c : lesson)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {false, QStringLiteral("В имени файла урока есть перевод строки или другой невидимый знак: "
                                          "переименуйте файл и создайте ярлык снова.")};
    const QString name = entryValue(pupilShortcutName(lesson));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Version=1.0\n"
                                         "Name=%1\n"
                                         "Comment=Урок в программе «Обыкновенные дроби»\n"
                                         "Exec=fraction-drill %2\n"
                                         "Icon=fraction-drill\n"
                                         "Terminal=false\n")
                              .arg(name, execArgument(lesson));
    SaveResult saved = saveFile(shortcutPath, entry.toUtf8());
    if (!saved.ok)
        return saved;
    // Desktops start only an executable entry (GNOME asks for it to be trusted too).
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (!QFile::setPermissions(shortcutPath, mode))
        return {false, QStringLiteral("Ярлык записан, но его не удалось сделать исполняемым: "
                                      "рабочий стол может не открыть его.")};
    return saved;
}

} // namespace fd::editor
