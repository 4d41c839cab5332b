// The test HTTP server: poll-driven sockets on one thread, one connection at a time.
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

// serve checks this before each read, so a head with no blank line can grow past it by less than
// one 4096-byte read before the connection is dropped unrecorded.
constexpr std::size_t kMaxHead = 64 * 1024;
// Requests past this count are still answered; they are just not added to requests_.
constexpr std::size_t kMaxRecorded = 1000;
// end_ is set from this at construction, and wait_until reports stopped once it passes, which ends
// run and any connection in progress.
constexpr auto kLifetime = std::chrono::minutes(1);

// Port 0 lets the system pick a free port. On a failed bind the socket is closed before the throw.
int bound_loopback_socket() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    return fd;
}

// Reads back the port the system chose; ntohs turns it from network byte order.
int port_of(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        throw std::runtime_error("getsockname failed");
    return ntohs(a.sin_port);
}

// Strips spaces and tabs at both ends only, e.g. " a b\t" gives "a b"; an all-blank string gives
// an empty one.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Splits on CR LF, takes the first line as the request line and the rest as headers, and stops at
// the first empty line. A head that starts with CR LF therefore gives an empty request line and no
// headers.
RecordedRequest parse_head(const std::string& head) {
    RecordedRequest r;
    std::size_t at = 0;
    bool first = true;
    while (at < head.size()) {
        std::size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(at, end - at);
        // Past a last line without CR LF, at goes beyond the end, which ends the loop.
        at = end + 2;
        if (line.empty()) break;
        if (first) {
            r.request_line = line;
            first = false;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            r.headers.emplace_back(line, "");
        else
            r.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
    }
    return r;
}

// Returns the text between the first and second space, e.g. "GET /a HTTP/1.1" gives "/a"; with no
// second space it returns the rest of the line, and with no space at all an empty string.
std::string target_of(const std::string& request_line) {
    const auto a = request_line.find(' ');
    if (a == std::string::npos) return {};
    const auto b = request_line.find(' ', a + 1);
    return request_line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// Codes not listed get the phrase "Status", so the status line keeps its form, e.g. 418 gives
// "HTTP/1.1 418 Status".
const char* reason_of(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackAnswer LoopbackAnswer::page(std::string body, int status, HttpHeaders headers) {
    LoopbackAnswer a;
    a.status = status;
    a.headers = std::move(headers);
    a.body = std::move(body);
    return a;
}

// The Content-Length for the "moved" body is added by serve, after the Location header.
LoopbackAnswer LoopbackAnswer::redirect(std::string location) {
    return page("moved", 302, {{"Location", std::move(location)}});
}

LoopbackAnswer LoopbackAnswer::late(std::string body, std::chrono::milliseconds delay) {
    LoopbackAnswer a = page(std::move(body));
    a.delay = delay;
    return a;
}

LoopbackAnswer LoopbackAnswer::trickle(std::string body, std::chrono::milliseconds interval) {
    LoopbackAnswer a = page(std::move(body));
    a.byte_interval = interval;
    return a;
}

// Only kind matters here: serve returns before it reads status, headers or body.
LoopbackAnswer LoopbackAnswer::never_answer() {
    LoopbackAnswer a;
    a.kind = Kind::never_answer;
    return a;
}

LoopbackAnswer LoopbackAnswer::close_at_once() {
    LoopbackAnswer a;
    a.kind = Kind::close_at_once;
    return a;
}

// Bind, listen with a backlog of 16, wake pipe, port and end_ come first, and the thread last,
// because run reads listen_fd_, wake_read_ and end_ without the lock. When listen fails, pipe2 is
// never called.
LoopbackHttpServer::LoopbackHttpServer() {
    listen_fd_ = bound_loopback_socket();
    int pipe_fds[2];
    if (listen(listen_fd_, 16) != 0 || pipe2(pipe_fds, O_CLOEXEC) != 0) {
        close(listen_fd_);
        throw std::runtime_error("listen failed");
    }
    wake_read_ = pipe_fds[0];
    wake_write_ = pipe_fds[1];
    port_ = port_of(listen_fd_);
    end_ = std::chrono::steady_clock::now() + kLifetime;
    thread_ = std::thread([this] { run(); });
}

// The wake byte is never read, so it stays pending and every later poll in wait_until sees the
// pipe readable and returns stopped. The descriptors are closed only after join, so the thread
// never polls a closed one.
LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 's';
    [[maybe_unused]] const auto n = write(wake_write_, &stop, 1);
    thread_.join();
    close(listen_fd_);
    close(wake_read_);
    close(wake_write_);
}

// Replaces any earlier answer for the same path; it takes effect for requests whose heads arrive
// afterwards.
void LoopbackHttpServer::answer(const std::string& path, LoopbackAnswer a) {
    const std::lock_guard lock(mutex_);
    answers_[path] = std::move(a);
}

// path is appended as given, so it needs its leading "/".
std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy taken under the lock, since the server thread appends while the test reads.
std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

// The lifetime end is checked before until, so stopped wins when both have passed. The poll
// timeout is the nearer of the two, rounded up so that 0.4 ms left polls for 1 ms instead of 0 and
// does not spin. Any event on the wake pipe, or a poll error other than EINTR, means stopped. Any
// event on fd, errors and hang-ups included, means ready, so the caller's recv or send is what
// sees the failure.
LoopbackHttpServer::Wait LoopbackHttpServer::wait_until(
    int fd, short events, std::chrono::steady_clock::time_point until) const {
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end_) return Wait::stopped;
        if (now >= until) return Wait::timed_out;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(end_, until) - now);
        pollfd fds[2] = {{fd, events, 0}, {wake_read_, POLLIN, 0}};
        const int r = poll(fds, 2, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || fds[1].revents != 0) return Wait::stopped;
        if (fds[0].revents != 0) return Wait::ready;
    }
}

// Waits until fd is ready for events; false when the server is to stop (destructor or lifetime).
bool LoopbackHttpServer::wait_for(int fd, short events) const {
    // until equals end_, and end_ is checked first, so this never yields timed_out.
    return wait_until(fd, events, end_) == Wait::ready;
}

bool LoopbackHttpServer::pause(int connection, std::chrono::milliseconds how_long) const {
    const auto until = std::chrono::steady_clock::now() + how_long;
    char buffer[4096];
    for (;;) {
        switch (wait_until(connection, POLLIN, until)) {
            case Wait::stopped:
                return false;
            case Wait::timed_out:
                return true;
            case Wait::ready:
                break;
        }
        // Whatever more the client sends is dropped; its closing (0) ends the answer.
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        // EAGAIN and EINTR only loop back to wait again; a close or any other error ends the pause
        // with false.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    }
}

// A client that stops reading (a body over its limit) closes, and send fails, which ends the
// answer; MSG_NOSIGNAL keeps that from raising SIGPIPE in the test.
bool LoopbackHttpServer::send_all(int connection, const std::string& bytes) const {
    // Waits for POLLOUT before each send and adds partial sends to sent until every byte is out.
    // It returns false when the server stops or send fails.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!wait_for(connection, POLLOUT)) return false;
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The next accept happens only after serve returns and the connection is closed. Other clients
// wait meanwhile in the listen backlog.
void LoopbackHttpServer::run() {
    while (wait_for(listen_fd_, POLLIN)) {
        // Non-blocking, so that a client which neither reads nor closes cannot hold the server
        // past its stop.
        const int connection = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // A failed accept is skipped and the loop waits again.
        if (connection < 0) continue;
        serve(connection);
        close(connection);
    }
}

// Reads the head, records it, picks the answer, runs on_request, then answers by kind. A request
// body is never read.
void LoopbackHttpServer::serve(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxHead || !wait_for(connection, POLLIN)) return;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
        if (n > 0) head.append(buffer, static_cast<std::size_t>(n));
    }
    // The cut keeps the CR LF that ends the last header and drops the blank line. Any bytes after
    // the blank line are ignored.
    const RecordedRequest request = parse_head(head.substr(0, head.find("\r\n\r\n") + 2));
    LoopbackAnswer a = LoopbackAnswer::page("not found", 404);
    {
        const std::lock_guard lock(mutex_);
        // The request is recorded before the answer is chosen, so requests that get the 404 appear
        // in requests_ too.
        if (requests_.size() < kMaxRecorded) requests_.push_back(request);
        const auto found = answers_.find(target_of(request.request_line));
        // The answer is copied, so an answer() call made from on_request or the test does not
        // change the reply already chosen.
        if (found != answers_.end()) a = found->second;
    }
    // Runs after the lock is released, so the callback can call answer() or requests() on this
    // server without a deadlock on the non-recursive mutex.
    if (a.on_request) a.on_request();

    switch (a.kind) {
        case LoopbackAnswer::Kind::close_at_once:
            // Returning lets run close the connection with no byte written.
            return;
        case LoopbackAnswer::Kind::never_answer:
            // Silent until the client closes its end (recv gives 0) or the server stops.
            while (wait_for(connection, POLLIN)) {
                const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
            }
            return;
        case LoopbackAnswer::Kind::respond:
            break;
    }
    if (a.delay.count() > 0 && !pause(connection, a.delay)) return;

    std::string out = "HTTP/1.1 " + std::to_string(a.status) + " " + reason_of(a.status) + "\r\n";
    for (const auto& [name, value] : a.headers) out += name + ": " + value + "\r\n";
    // Content-Length always comes from the body size and follows any headers the answer set.
    // Connection: close matches run closing after each answer.
    out += "Content-Length: " + std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (a.byte_interval.count() <= 0) {
        // The result is not needed: the connection is closed either way.
        send_all(connection, out + a.body);
        return;
    }
    // The head goes out at once; each body byte then waits one interval, so "abc" at 100 ms takes
    // about 300 ms after the head.
    if (!send_all(connection, out)) return;
    for (char c : a.body)
        if (!pause(connection, a.byte_interval) || !send_all(connection, std::string(1, c))) return;
}

// The system hands out the port at bind, and after close nothing on it listens.
int closed_loopback_port() {
    const int fd = bound_loopback_socket();
    const int port = port_of(fd);
    close(fd);
    return port;
}

// The vector's order matters, because RecordedRequest keeps headers in the order they were sent.
HttpHeaders version_page_request_headers(int port, const std::string& address) {
    return {
        {"Host", "127.0.0.1:" + std::to_string(port)},
        {"Accept", "*/*"},
        {"Accept-Language", "zh-cn"},
        {"User-Agent", "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)"},
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Referer", address},
    };
}
