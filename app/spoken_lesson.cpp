/*
 * Prints a lesson, built in or read from a file, as the phrases a screen reader would be given for
 * its tasks.
 */
#include "spoken_lesson.h"

#include "console.h"
#include "form_page.h"
#include "lesson_window.h"
#include "look.h"
#include "pages.h"
#include "screen_reader.h"

#include <filesystem>
#include <string>

namespace fd::app {

std::string spokenLesson(const lesson::Lesson& lesson)
{
    // Generated tasks as the first start draws them.
    const std::vector<drill::Task> tasks = tasksOfStart(lesson, 0);
    const int count = static_cast<int>(tasks.size());
    std::string out;
    for (const drill::Task& task : tasks) {
        // Each phrase ends its own line, so two tasks give "A\n\nB\n", with no blank line at
        // either end.
        if (!out.empty())
            out += '\n';
        out += spoken::task(task, count).toStdString() + '\n';
    }
    return out;
}

int printSpokenLesson(const QString& file)
{
    lesson::Lesson shown = lesson::builtin();
    if (!file.isEmpty()) {
        const std::string name = file.toStdString();
        // Going through u8string makes the path read the bytes as UTF-8, whatever the platform's
        // narrow encoding.
        lesson::Read read = lesson::readFile(std::filesystem::path(std::u8string(name.begin(), name.end())), name);
        lesson::checkPages(read, lessonFont(Face::Unicode, 24), FormPage);
        if (!read.lesson) {
            for (const lesson::Problem& p : read.problems)
                platform::printErr(p.text() + '\n');
            return 1;
        }
        shown = std::move(*read.lesson);
    }
    platform::printOut(spokenLesson(shown));
    return 0;
}

} // namespace fd::app
