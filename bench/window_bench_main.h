// The main of a benchmark program that drives windows: Google Benchmark inside an offscreen
// QApplication.
#pragma once

#include <functional>

// Runs the benchmarks named on the command line; before_exit then releases the windows and
// their files while the application still stands.
int run_window_benchmarks(int argc, char** argv, const std::function<void()>& before_exit = {});
