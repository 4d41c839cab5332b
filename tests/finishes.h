// For tests of code that must never block (reading a FIFO where a file was expected): the work
// runs on a thread of its own, so a blocked call fails the test instead of hanging it.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Whether work returned within ten seconds. A thread still blocked then is left behind, never
// joined: the test has failed, and the process ends with it. work must therefore not touch
// what the caller destroys when it is given up on: pass it shared state.
inline bool finishes(std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}
