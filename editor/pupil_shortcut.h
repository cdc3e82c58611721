#pragma once
// A shortcut for pupils' desktops that opens one lesson in the drill.

#include "save_file.h"

#include <QString>

namespace fd::editor {

// A shortcut that opens the lesson in the drill: .lnk on Windows, .desktop on Linux.
SaveResult writePupilShortcut(const QString& shortcutPath, const QString& lessonPath);
QString pupilShortcutSuffix(); // ".lnk" or ".desktop"

} // namespace fd::editor
