// Fuzz target: any bytes as a lesson file. The reader must return problems or
// a lesson, never crash, hang or trip a sanitizer; what it reads must hold to
// the lesson's rules. Built with libFuzzer by tests/fuzz/run.sh; the ctest
// smoke run replays the corpus through replay.cpp.
#include "lesson.h"
#include "markup.h"
#include "words.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fd::lesson::Read read = fd::lesson::parse(bytes, "fuzz.toml");
    for (const fd::lesson::Problem& p : read.problems) {
        if (p.place.line < 1 || p.place.column < 1 || p.message.empty() || p.text().empty())
            std::abort();
    }
    if (read.lesson.has_value() == !read.problems.empty())
        std::abort();
    if (read.lesson) {
        // Generated blocks as a start draws them, so their tasks keep the rules too.
        const std::vector<fd::drill::Task> tasks = fd::lesson::drawTasks(*read.lesson, size);
        if (tasks.empty() || tasks.size() > std::size_t(fd::drill::MaxTaskCount) ||
            int(tasks.size()) != read.lesson->taskCount())
            std::abort();
        for (const fd::drill::Task& t : tasks) {
            if (t.optionCount() < fd::drill::MinOptionCount || t.optionCount() > fd::drill::AnswerCount ||
                t.answer < 1 || t.answer > t.optionCount() || t.spokenOptions.size() != t.options.size() ||
                fd::typeset::checkMarkup(t.question))
                std::abort();
        }
    }
    // The words for any text, marked up or not.
    static_cast<void>(fd::words::spokenMarkup(bytes.substr(0, 4096)));
    return 0;
}
