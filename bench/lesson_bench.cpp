// A teacher's lesson from bytes to pictures: a 20-task file read and checked
// (its pages set, as --check and the program do before any window), then every
// page drawn at device pixel ratio 1 and 2, as the window draws each task when
// it comes on show. Also the built-in lesson's reading, which every start pays.
#include "form_page.h"
#include "lesson.h"
#include "pages.h"
#include "twenty_tasks.h"

#include <QFont>
#include <QGuiApplication>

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

// Read and check the file; with a ratio, then draw every page at it too.
void readCheckAndDraw(benchmark::State& state, const std::string& text, std::optional<qreal> ratio)
{
    for (auto _ : state) {
        fd::lesson::forgetPages(); // each run sets every page, as a start-up does
        fd::lesson::Read read = fd::lesson::parse(text, "урок.toml");
        fd::lesson::checkPages(read, topicFont(), fd::app::FormPage);
        if (!read.lesson) {
            state.SkipWithError("the lesson has problems");
            break;
        }
        benchmark::DoNotOptimize(read);
        if (ratio)
            for (const fd::drill::Task& t : read.lesson->tasks)
                benchmark::DoNotOptimize(fd::lesson::drawPage(t, *ratio, fd::app::FormPage).constBits());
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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    const std::string text = fd::bench::twentyTasks();
    benchmark::RegisterBenchmark("read+check 20 tasks", readCheckAndDraw, text, std::nullopt)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("read+check+draw 20 tasks @1x", readCheckAndDraw, text, qreal(1))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("read+check+draw 20 tasks @2x", readCheckAndDraw, text, qreal(2))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("read built-in lesson", builtinReading)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
