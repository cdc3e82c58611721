#pragma once
// A lesson's pages, set by the typesetter: what only setting the words shows
// (a page taller than the picture area, a word wider than the page, a topic
// longer than its line), and each task's picture, drawn at run time. Needs a
// QGuiApplication for the fonts.

#include "form_layout.h"
#include "lesson.h"

#include <QFont>
#include <QImage>

namespace fd::lesson {

// Room for the topic line: from its left edge to a gap before the task heading.
inline constexpr int TopicRoom = form::place("Lbl_zad").x - form::place("L_tema").x - form::TopicHeadingGap;

// Adds those problems to read, in the order of the file; a lesson with any is
// dropped. topicFont is the font the window shows the topic in.
void checkPages(Read& read, const QFont& topicFont);

// Whether checkPages finds nothing to say about the task's page.
bool pageFits(const drill::Task& task);

// A short task's page is as tall as the lowest built-in one, so it does not
// look cramped beside them.
inline constexpr int MinPageHeight = form::MinPageHeight;

// The height of a task's picture, PictureWidth wide: as tall as its words
// need with the margins of the built-in pages, MinPageHeight at least.
int pageHeight(const drill::Task& task);

// The task's picture at a device pixel ratio: drawn at that ratio, not
// enlarged, with the ratio set so that its logical size is PictureWidth ×
// pageHeight(task).
QImage drawPage(const drill::Task& task, qreal ratio);
// The same, pageHeight(task) already known.
QImage drawPage(const drill::Task& task, qreal ratio, int height);

// Each page is set once per process and remembered; this forgets them, so
// that a measurement sets them afresh.
void forgetPages();

// readFile and then checkPages.
Read load(const std::filesystem::path& path, std::string_view file, const QFont& topicFont);

} // namespace fd::lesson
