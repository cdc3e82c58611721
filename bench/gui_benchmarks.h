#pragma once
// The main of a Google Benchmark program over Qt Gui: the application object
// made (it is where Qt finds its plugins; no screen is needed), then the
// benchmarks `registerAll` registers, run.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace fd::bench {

template <class Register>
int runGuiBenchmarks(int argc, char** argv, Register registerAll)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace fd::bench
