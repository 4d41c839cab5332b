// Google Benchmark inside an offscreen QApplication, for the benchmarks of the pages.
#include "window_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int run_window_benchmarks(int argc, char** argv, const std::function<void()>& before_exit) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (before_exit) before_exit();
    return 0;
}
