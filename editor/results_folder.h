#pragma once
// How a results folder the teacher picks is written into the lesson, and what
// the teacher is told of the folder as this computer sees it.

#include <QString>

namespace fd::editor {

// The folder as results_folder: relative to the lesson file's folder where it
// is that folder or one under it («результаты», «5 Б/результаты»), so that the
// lesson and its results move together (copied to a stick, a share mounted
// under another name); any other folder absolute, in the system's own
// separators. A lesson not saved yet has no folder: absolute then.
QString resultsFolderValue(const QString& chosen, const QString& lessonFile);

// What the results folder's field says of `folder` (absolute, as the pupils'
// rounds will go there) as this computer sees it: where it is not there, is a
// file or cannot be written, and what that means for the rounds; empty where
// a round can be put there, or no folder is named. A warning, not a problem:
// the folder may be a share only the pupils' computers reach.
QString resultsFolderNote(const QString& folder);

} // namespace fd::editor
