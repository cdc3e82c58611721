// Loading time of each built-in picture, as the program loads them: from the Qt
// resource through QImage (Qt's JPEG and GIF plugins); task pages when shown,
// the owl and the digit 0 at start-up, the other digits when first shown.
#include "gui_benchmarks.h"
#include "pictures.h"
#include "task.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

void load(benchmark::State& state, QString path)
{
    for (auto _ : state) {
        QImage image(path);
        if (image.isNull()) {
            state.SkipWithError(("cannot load " + path.toStdString()).c_str());
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    const QImage image(path);
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}

void add(std::string_view path)
{
    const std::string name(path.substr(path.find_last_of('/') + 1));
    benchmark::RegisterBenchmark(name.c_str(), load, QString::fromUtf8(path.data(), qsizetype(path.size())))
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    return fd::bench::runGuiBenchmarks(argc, argv, [] {
        for (const fd::assets::TaskPage& t : fd::assets::TaskPages)
            add(t.path);
        add(fd::assets::OwlPicture);
        for (std::string_view digit : fd::assets::DigitPictures)
            add(digit);
    });
}
