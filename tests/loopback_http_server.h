// A small HTTP server on 127.0.0.1 for tests that fetch pages: it records every request and
// answers each path the way the test asks. Never reachable from outside the machine.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// A request as it arrived: its first line and its headers in the order sent, each value with
// the blanks around it removed.
struct RecordedRequest {
    std::string request_line;  // "GET /page HTTP/1.1"
    HttpHeaders headers;
};

// What the server does with a request for one path.
struct LoopbackAnswer {
    enum class Kind {
        respond,        // status line, headers, Content-Length and Connection: close, body
        never_answer,   // keeps the connection open and silent until the client gives up
        close_at_once,  // closes the connection without a byte of answer
    };
    Kind kind = Kind::respond;
    int status = 200;
    HttpHeaders headers;
    std::string body;
    // Silence before the answer; a client that leaves meanwhile gets none.
    std::chrono::milliseconds delay{0};
    // When above zero, the body is sent one byte at a time, this long apart.
    std::chrono::milliseconds byte_interval{0};
    // Runs on the server's thread once the request has arrived, before any answer.
    std::function<void()> on_request;

    static LoopbackAnswer page(std::string body, int status = 200, HttpHeaders headers = {});
    // A 200 with body after delay of silence.
    static LoopbackAnswer late(std::string body, std::chrono::milliseconds delay);
    // A 200 whose body comes one byte every interval.
    static LoopbackAnswer trickle(std::string body, std::chrono::milliseconds interval);
    // A 302 to location, which may be a path on this server or a whole address.
    static LoopbackAnswer redirect(std::string location);
    static LoopbackAnswer never_answer();
    static LoopbackAnswer close_at_once();
};

// Listens on 127.0.0.1 at a port the system picks, from construction to destruction, and
// serves one connection at a time on its own thread. Paths without an answer get a 404.
// Bounded: a request head over 64 KiB is dropped unrecorded, at most 1000 requests are
// recorded, and the server stops by itself after a minute.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer();  // throws std::runtime_error when it cannot listen
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // path is the request target as sent, e.g. "/version.html".
    void answer(const std::string& path, LoopbackAnswer a);
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    std::vector<RecordedRequest> requests() const;

  private:
    void run();
    void serve(int connection);
    enum class Wait { ready, timed_out, stopped };
    // Waits until fd is ready for events, until the moment given, or until the server stops.
    Wait wait_until(int fd, short events, std::chrono::steady_clock::time_point until) const;
    bool wait_for(int fd, short events) const;
    // Stays silent for a while; false when the client left or the server stops meanwhile.
    bool pause(int connection, std::chrono::milliseconds how_long) const;
    bool send_all(int connection, const std::string& bytes) const;

    int listen_fd_ = -1;
    int wake_read_ = -1;  // the destructor writes to wake_write_ to stop the thread
    int wake_write_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point end_;
    mutable std::mutex mutex_;
    std::map<std::string, LoopbackAnswer> answers_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on: bound by the system's choice, then closed.
int closed_loopback_port();

// The request headers the version page fetch sends, in order, to a server on this port:
// Host (from HTTP/1.1 itself), then the five of the request, Referer being the address.
HttpHeaders version_page_request_headers(int port, const std::string& address);
