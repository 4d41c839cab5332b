// Termination requests: on POSIX systems SIGTERM and SIGHUP write a byte into a pipe that the
// message loop watches; the signal handler itself does nothing else.
#include "termination.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

int term_pipe[2] = {-1, -1};

void on_terminate(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = write(term_pipe[1], &c, 1);
}

bool install_handlers() {
    if (term_pipe[0] >= 0) return true;
    if (pipe(term_pipe) != 0) return false;
    struct sigaction sa = {};
    sa.sa_handler = on_terminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    return true;
}

}  // namespace

void catch_termination_requests() {
    install_handlers();
}

void on_termination_request(QObject* owner, std::function<void()> on_request) {
    if (!install_handlers()) return;
    auto* notifier = new QSocketNotifier(term_pipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner,
                     [request = std::move(on_request)] {
                         char c;
                         [[maybe_unused]] ssize_t n = read(term_pipe[0], &c, 1);
                         request();
                     });
}

#else

void catch_termination_requests() {}

void on_termination_request(QObject*, std::function<void()>) {}

#endif
