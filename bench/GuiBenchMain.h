#pragma once

// The main of a benchmark program that drives widgets: an offscreen QApplication unless
// QT_QPA_PLATFORM names another platform, then every registered benchmark.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Prepare runs once before the timings, to build shared data outside them.
inline int RunGuiBenchmarks(int argc, char **argv, const std::function<void()> &Prepare = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (Prepare)
        Prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
