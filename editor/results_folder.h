#pragma once
// How a results folder the teacher picks is written into the lesson.

#include <QString>

namespace fd::editor {

// The folder as results_folder: relative to the lesson file's folder where it
// is that folder or one under it («результаты», «5 Б/результаты»), so that the
// lesson and its results move together (copied to a stick, a share mounted
// under another name); any other folder absolute, in the system's own
// separators. A lesson not saved yet has no folder: absolute then.
QString resultsFolderValue(const QString& chosen, const QString& lessonFile);

} // namespace fd::editor
