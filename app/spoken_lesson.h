// `fraction-drill --spoken [FILE]`: a lesson heard without a screen reader.
#pragma once

#include "lesson.h"

#include <QString>

#include <string>

namespace fd::app {

// What a screen reader hears as each task of the lesson comes on show, in the
// lesson's order: one paragraph a task, separated by an empty line.
std::string spokenLesson(const lesson::Lesson& lesson);

// Prints what a screen reader hears as each task of the lesson comes on show,
// one paragraph a task, the very text the window's notification carries. The
// file: a teacher's lesson; empty, the built-in one. A file with problems has
// them printed on standard error as --check prints them, and 1 is returned;
// else 0. Needs fonts (the pages are checked), no display.
int printSpokenLesson(const QString& file);

} // namespace fd::app
