// The shared context's own routines and the system services it starts with.
#include "app_context.h"

#include <memory>
#include <random>

QuestionKeySource system_key_source() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return {
        .now = [] { return QDateTime::currentDateTime(); },
        .random = [engine](
                      int low,
                      int high) { return std::uniform_int_distribution<int>(low, high)(*engine); },
    };
}

void AppContext::end_program(int code) {
    if (exit_code) return;
    exit_code = code;
    if (services.end_program) services.end_program(code);
}
