#pragma once
// A shortcut for pupils' desktops that opens one lesson in the drill: a Shell
// link (.lnk) on Windows, a desktop entry (.desktop) on Linux.

#include "save_file.h"

#include <QString>

namespace fd::editor {

// Written as saveFile writes (atomically, the old shortcut kept on failure).
// It is named after the lesson's topic, or the file's name where the lesson
// cannot be read.
SaveResult writePupilShortcut(const QString& shortcutPath, const QString& lessonPath);
QString pupilShortcutSuffix(); // ".lnk" or ".desktop"

// What a shortcut to that lesson is called on the desktop.
QString pupilShortcutName(const QString& lessonPath);

} // namespace fd::editor
