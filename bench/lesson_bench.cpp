// A teacher's lesson from bytes to pictures: a 20-task file read and checked
// (its pages set, as --check and the program do before any window), then every
// page drawn at device pixel ratio 1 and 2, as the window draws each task when
// it comes on show. Also the built-in lesson's reading, which every start pays.
#include "form_page.h"
#include "gui_benchmarks.h"
#include "lesson.h"
#include "pages.h"
#include "twenty_tasks.h"

#include <QFont>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

QFont topicFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial Unicode MS"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPixelSize(24);
    return f;
}

// The file read and checked, every page set afresh as a start-up sets them;
// where it has problems, no lesson, and the run ends with an error.
fd::lesson::Read readAndCheck(benchmark::State& state, const std::string& text)
{
    fd::lesson::forgetPages();
    fd::lesson::Read read = fd::lesson::parse(text, "урок.toml");
    fd::lesson::checkPages(read, topicFont(), fd::app::FormPage);
    if (!read.lesson)
        state.SkipWithError("the lesson has problems");
    return read;
}

// Read and check the file; with a ratio, then draw every page at it too.
void readCheckAndDraw(benchmark::State& state, const std::string& text, std::optional<qreal> ratio)
{
    for (auto _ : state) {
        fd::lesson::Read read = readAndCheck(state, text);
        if (!read.lesson)
            break;
        benchmark::DoNotOptimize(read);
        if (ratio)
            for (const fd::drill::Task& t : read.lesson->tasks)
                benchmark::DoNotOptimize(fd::lesson::drawPage(t, *ratio, fd::app::FormPage).constBits());
    }
}

// A 10-task lesson of generated tasks as a start reads it: the file read and
// checked (its blocks' pages set at fixed draws), then the start's tasks drawn.
void readCheckAndDrawGenerated(benchmark::State& state, const std::string& text)
{
    std::uint64_t seed = 0;
    for (auto _ : state) {
        fd::lesson::Read read = readAndCheck(state, text);
        if (!read.lesson)
            break;
        benchmark::DoNotOptimize(fd::lesson::drawTasks(*read.lesson, ++seed));
    }
}

void builtinReading(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fd::lesson::parse(fd::lesson::builtinText(), fd::lesson::BuiltinName));
}

} // namespace

int main(int argc, char** argv)
{
    return fd::bench::runGuiBenchmarks(argc, argv, [] {
        const std::string text = fd::bench::twentyTasks();
        benchmark::RegisterBenchmark("read+check 20 tasks", readCheckAndDraw, text, std::nullopt)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("read+check+draw 20 tasks @1x", readCheckAndDraw, text, qreal(1))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("read+check+draw 20 tasks @2x", readCheckAndDraw, text, qreal(2))
            ->Unit(benchmark::kMillisecond);
        std::string generated = "topic = \"Дроби\"\n";
        for (const char* kind : {"to_mixed", "to_improper", "reduce", "compare", "part_of_number"})
            generated += std::string("[[generate]]\nkind = \"") + kind + "\"\ncount = 2\n";
        benchmark::RegisterBenchmark("read+check 10 generated tasks, draw a start's", readCheckAndDrawGenerated,
                                     generated)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("read+check 10 written tasks", readCheckAndDraw,
                                     std::string(fd::lesson::builtinText()), std::nullopt)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("read built-in lesson", builtinReading)->Unit(benchmark::kMicrosecond);
    });
}
