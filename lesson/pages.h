#pragma once
// A lesson's pages, set by the typesetter: what only setting the words shows
// (a page taller than the picture area, a word wider than the page, a topic
// longer than its line), and each task's picture, drawn at run time. The
// sizes are the window's, handed in as a PageSize. Needs a QGuiApplication
// for the fonts.

#include "lesson.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <string>
#include <vector>

namespace fd::lesson {

// The room the window gives a lesson's words, in its pixels.
struct PageSize {
    int width = 0;     // every task picture's width
    int maxHeight = 0; // the tallest picture the window's frame holds
    int minHeight = 0; // a short task's picture is this tall, so it does not look cramped
    int topicRoom = 0; // the topic line's width
};

// Adds those problems to read, in the order of the file; a lesson with any is
// dropped. topicFont is the font the window shows the topic in.
void checkPages(Read& read, const QFont& topicFont, const PageSize& size);

// The same check in its two parts, for whoever sets the pages on another
// thread than the one that shows the topic: a font engine is its thread's
// own, and the topic's font is one the window loads anyway. Neither changes
// read; addPageProblems adds what they found, as checkPages does.
std::vector<Problem> topicProblems(const Read& read, const QFont& topicFont, const PageSize& size);
std::vector<Problem> taskPageProblems(const Read& read, const PageSize& size);
void addPageProblems(Read& read, const std::vector<Problem>& found);

// Whether the task's page fits as written (the order of the file).
bool pageFits(const drill::Task& task, const PageSize& size);

// Whether the lesson shows the task's options in a new order each time.
bool shufflesOptions(const Lesson& lesson, const drill::Task& task);

// The room a task's page leaves in the picture frame, as the page check
// judges it: in the worst order of its options where they are shuffled.
struct PageRoom {
    int height = 0;   // pixels left below the words; negative: missing
    int overflow = 0; // pixels by which a word or option is wider than the page; 0: none
    std::string text; // in the page check's own words: «осталось 40 пикс.», «выше места для рисунка на 12 пикс.»
    bool fits() const { return height >= 0 && overflow <= 0; }
};
PageRoom roomOf(const drill::Task& task, bool shuffled, const PageSize& size);

// The height of a task's picture, size.width wide: as tall as its words need
// with the margins of the built-in pages, between size.minHeight and size.maxHeight.
int pageHeight(const drill::Task& task, const PageSize& size);

// The task's picture at a device pixel ratio: drawn at that ratio, not
// enlarged, with the ratio set so that its logical size is size.width ×
// pageHeight(task, size).
QImage drawPage(const drill::Task& task, qreal ratio, const PageSize& size);
// The same at a logical size of one's own (a page too tall drawn whole, say).
QImage drawPage(const drill::Task& task, qreal ratio, QSize logical);

// Each page set is remembered, the pages last used first kept: at most this
// many, so an editor that sets a page at every keystroke stays within bounds.
inline constexpr std::size_t PagesRemembered = 64;
// How many are remembered now.
std::size_t pagesRemembered();
// Forgets them, so that a measurement sets them afresh.
void forgetPages();

// readFile and then checkPages.
Read load(const std::filesystem::path& path, std::string_view file, const QFont& topicFont, const PageSize& size);

} // namespace fd::lesson
