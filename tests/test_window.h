// 主窗口 as the program starts it, on a context of its own: record files in the given run
// directory, no network (the page fetch gives nothing unless a test sets one), and an end of
// the program that is only recorded.
#pragma once

#include <QString>
#include <vector>

#include "main_window.h"

namespace test_window_detail {
// Built before the window, so the context outlives it.
struct ContextHolder {
    AppContext held;
    std::vector<int> end_requests;
    explicit ContextHolder(const QString& run_dir) {
        held.run_dir = run_dir;
        held.services.end_program = [this](int code) { end_requests.push_back(code); };
    }
};
}  // namespace test_window_detail

class TestWindow : private test_window_detail::ContextHolder, public MainWindow {
  public:
    // Builds the window; start runs init_main_window right away, as the created event does.
    explicit TestWindow(const QString& run_dir, bool start = true)
        : ContextHolder(run_dir), MainWindow(held) {
        if (start) init_main_window(held);
    }
    // Exit codes the program was asked to end with, in order.
    const std::vector<int>& end_requests() const { return ContextHolder::end_requests; }
};
