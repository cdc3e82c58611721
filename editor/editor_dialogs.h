#pragma once
// The questions and messages the editor puts to the teacher in a box of their
// own: each takes the window it stands over and what it is to say, and gives
// back what the teacher chose. Every box is titled «Редактор урока»; every
// button has its Alt key.

#include "lesson.h"

#include <QString>

#include <cstddef>
#include <vector>

class QWidget;

namespace fd::editor {

// «Сохранить изменения?» before the lesson of that name is left.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askToSaveChanges(QWidget* parent, const QString& lessonName);

// Before the lesson is saved over its own file: whether to save all the same,
// where the file has comments the editor does not keep, and where another
// program changed it since it was opened.
bool askToDropInnerComments(QWidget* parent, const QString& lessonName);
bool askToReplaceChangedFile(QWidget* parent, const QString& lessonName);
// A save that failed, with the reason; one that left problems the pupils' program refuses.
void tellNotSaved(QWidget* parent, const QString& path, const QString& reason);
void tellSavedWithProblems(QWidget* parent, std::size_t problems);

// The file changed by another program: true to open it again (the editor's
// unsaved changes, where there are any, then go).
bool askToReopenChangedFile(QWidget* parent, const QString& lessonName, bool unsavedChanges);

// A file that did not open as a lesson, with the reader's problems.
void tellNotALesson(QWidget* parent, const QString& path, const std::vector<lesson::Problem>& problems);

// The lesson file to open, looked for in that folder; empty where the teacher cancelled.
QString askLessonToOpen(QWidget* parent, const QString& folder);
// The name to save the lesson under, starting from that one; «.toml» added
// where the teacher wrote no suffix. Empty where the teacher cancelled.
QString askWhereToSave(QWidget* parent, const QString& suggested);

// The pupils' shortcut: refused while the lesson has problems; where to write
// it, of the platform's kind of shortcut; not written, with the reason.
void tellShortcutNeedsNoProblems(QWidget* parent);
QString askWhereToPutShortcut(QWidget* parent, const QString& suggested);
void tellShortcutNotWritten(QWidget* parent, const QString& reason);

} // namespace fd::editor
