// Termination requests: on POSIX systems SIGTERM and SIGHUP write a byte into a pipe; the signal
// handler itself does nothing else. One notifier of the message loop reads the pipe and runs the
// hooks; code that holds up the loop can test the pipe and take a request itself.
#include "termination.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <vector>

namespace {

int term_pipe[2] = {-1, -1};

void on_terminate(int) {
    const int saved = errno;
    const char c = 1;
    // Non-blocking: with the pipe full, enough requests are waiting already.
    [[maybe_unused]] ssize_t n = write(term_pipe[1], &c, 1);
    errno = saved;
}

bool install_handlers() {
    if (term_pipe[0] >= 0) return true;
    if (pipe2(term_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction sa = {};
    sa.sa_handler = on_terminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    return true;
}

struct Hook {
    QPointer<QObject> owner;
    std::function<void()> run;
};

std::vector<Hook>& hooks() {
    static std::vector<Hook> all;
    return all;
}

bool any_hook() {
    auto& all = hooks();
    std::erase_if(all, [](const Hook& h) { return h.owner.isNull(); });
    return !all.empty();
}

// Takes one request from the pipe and runs every hook alive. The hooks are copied first: one
// may destroy its owner or add a hook.
void take_request() {
    char c;
    [[maybe_unused]] ssize_t n = read(term_pipe[0], &c, 1);
    const std::vector<Hook> now = hooks();
    for (const Hook& h : now)
        if (h.owner) h.run();
}

QPointer<QSocketNotifier>& notifier() {
    static QPointer<QSocketNotifier> n;
    return n;
}

// The loop's watch on the pipe, made with the first hook and gone with the application.
void watch_pipe() {
    QPointer<QSocketNotifier>& n = notifier();
    if (!n) {
        n = new QSocketNotifier(term_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(n, &QSocketNotifier::activated, [] {
            // A request with no hook alive waits for the next one; the pipe is not watched
            // meanwhile, or the loop would wake for it without end.
            if (any_hook())
                take_request();
            else if (notifier())
                notifier()->setEnabled(false);
        });
    }
    n->setEnabled(true);
}

}  // namespace

void catch_termination_requests() {
    install_handlers();
}

void on_termination_request(QObject* owner, std::function<void()> on_request) {
    if (!owner || !install_handlers()) return;
    hooks().push_back({owner, std::move(on_request)});
    watch_pipe();
}

bool termination_pending() {
    if (term_pipe[0] < 0) return false;
    pollfd p = {term_pipe[0], POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool deliver_termination_request() {
    if (!termination_pending() || !any_hook()) return false;
    take_request();
    return true;
}

#else

void catch_termination_requests() {}

void on_termination_request(QObject*, std::function<void()>) {}

bool termination_pending() {
    return false;
}

bool deliver_termination_request() {
    return false;
}

#endif
