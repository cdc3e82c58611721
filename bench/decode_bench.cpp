// Decoding time of each built-in picture, as the program decodes them:
// task pages when shown, the owl and the ten digit glyphs at start-up.
#include "embedded.h"
#include "picture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Decoder = fd::assets::DecodeResult (*)(std::span<const std::uint8_t>);

void decode(benchmark::State& state, Decoder decoder, std::span<const std::uint8_t> bytes)
{
    for (auto _ : state) {
        fd::assets::DecodeResult r = decoder(bytes);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.picture.pixels.data());
    }
    const fd::assets::DecodeResult r = decoder(bytes);
    state.counters["width"] = r.picture.width;
    state.counters["height"] = r.picture.height;
    state.counters["bytes"] = double(bytes.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

const bool registered = [] {
    for (int n = 1; n <= fd::assets::kTaskPictureCount; ++n) {
        const std::string name = (n < 10 ? "task0" : "task") + std::to_string(n) + ".jpg";
        benchmark::RegisterBenchmark(name.c_str(), decode, &fd::assets::decodeJpeg, fd::assets::taskPictureBytes(n))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("mascot.gif", decode, &fd::assets::decodeGif, fd::assets::mascotBytes())
        ->Unit(benchmark::kMicrosecond);
    for (int d = 0; d < fd::assets::kDigitGlyphCount; ++d) {
        const std::string name = "digit" + std::to_string(d) + ".gif";
        benchmark::RegisterBenchmark(name.c_str(), decode, &fd::assets::decodeGif, fd::assets::digitGlyphBytes(d))
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
