// The page fetch against a real HTTP server on 127.0.0.1: the request it sends, and the text it
// gives for each kind of answer.
#include "http_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "loopback_http_server.h"

namespace {

// Short enough that the case of a server that never answers stays near one second.
const FetchOptions kQuick = [] {
    // Only the connect and idle time-outs are shortened; every other field keeps what a
    // default-built FetchOptions holds.
    FetchOptions o;
    o.connect_timeout = std::chrono::milliseconds(500);
    o.idle_timeout = std::chrono::seconds(1);
    return o;
}();

// Compares without printing megabytes when a long body differs.
::testing::AssertionResult same_text(const Text& got, const Text& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    // Counts the bytes the two texts share from the start: "abcX" against "abcY" stops at 3, so
    // the message shows got from byte 3 on. If one text is a prefix of the other, the count stops
    // at the shorter length.
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "got " << got.size() << " bytes, expected "
                                         << expected.size() << ", first difference at byte " << at
                                         << ": got \"" << got.mid(at, 40).toStdString() << "\"";
}

// Uses the default options rather than kQuick, so the headers compared are the ones a plain call
// sends.
TEST(HttpFetch, SendsOneGetWithTheFiveHeadersInOrder) {
    LoopbackHttpServer server;
    server.answer("/qelvar/version.html", LoopbackAnswer::page("vorunstart12vorunend"));
    const std::string address = server.url("/qelvar/version.html");

    EXPECT_EQ(fetch_url_text(Text::fromStdString(address)), Text("vorunstart12vorunend"));

    const auto requests = server.requests();
    // ASSERT rather than EXPECT, so requests[0] below is never read from an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request_line, "GET /qelvar/version.html HTTP/1.1");
    // Host comes from HTTP/1.1 itself; nothing else may slip in, and no body is announced.
    EXPECT_EQ(requests[0].headers, version_page_request_headers(server.port(), address));
}

// Uses the redirect answer on /old and checks that the follow-up request is the same request with
// only its path changed.
TEST(HttpFetch, RedirectKeepsTheRequestAndTheFirstAddressAsReferer) {
    LoopbackHttpServer server;
    server.answer("/old", LoopbackAnswer::redirect("/new"));
    server.answer("/new", LoopbackAnswer::page("vorunstart13vorunend"));
    const std::string address = server.url("/old");

    EXPECT_EQ(fetch_url_text(Text::fromStdString(address), kQuick), Text("vorunstart13vorunend"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].request_line, "GET /new HTTP/1.1");
    // The whole header list of the first request is the expectation, so the follow-up may neither
    // drop nor add a header, and its Referer must still be the first address, not /old's
    // successor.
    HttpHeaders expected = requests[0].headers;
    EXPECT_EQ(requests[1].headers, expected);
    // Guards back() below, which must not be called on an empty list.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.back(), (std::pair<std::string, std::string>("Referer", address)));
}

// Sets an environment variable for the life of the object and then puts the old value back.
class ScopedEnv {
  public:
    // Whether the variable was set and its old value are read before qputenv overwrites them.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        // had_ tells a variable that was unset from one set to an empty value, since qgetenv gives
        // an empty array for both; only the first is put back by unsetting.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The proxy server is given no answers: any request the fetch sent through it would still show up
// in its request list.
TEST(HttpFetch, GoesDirectWhateverTheProxyVariablesSay) {
    LoopbackHttpServer proxy;
    LoopbackHttpServer server;
    server.answer("/page", LoopbackAnswer::page("direct"));
    const QByteArray proxy_address = QByteArray::fromStdString(proxy.url(""));
    const ScopedEnv http("http_proxy", proxy_address);
    const ScopedEnv all("ALL_PROXY", proxy_address);
    // An empty NO_PROXY replaces whatever the test's own environment set, so no inherited value
    // can exempt the loopback address.
    const ScopedEnv none("NO_PROXY", "");

    EXPECT_EQ(fetch_url_text(Text::fromStdString(server.url("/page")), kQuick), Text("direct"));
    EXPECT_TRUE(proxy.requests().empty());
}

// One row of the table below; a null serve leaves the server with no answers at all.
struct FetchCase {
    const char* name;
    std::function<void(LoopbackHttpServer&)> serve;
    // The address to fetch, given the server; by default the server's "/page".
    std::function<std::string(const LoopbackHttpServer&)> address;
    std::string expected;
    // 0 means the fetch refused the address or could not connect before anything reached the
    // server.
    int requests;  // how many requests reach the server
};

// Returns the source text's bytes unchanged, to be served as a UTF-8 body.
std::string utf8_bytes(const char* s) {
    return s;
}

// Passes the text through gbk and takes the bytes of the result, as served and as expected back.
std::string gbk_bytes(const char* utf8) {
    return gbk(utf8).toStdString();
}

TEST(HttpFetch, AnswersAndFailures) {
    const std::string marked = "vorunstart13vorunend";
    // The body is 100000 bytes past the limit, with a letter every 997 bytes (byte 997 holds 'j'),
    // so a body cut at the wrong place or shifted differs from at_limit.
    std::string over_limit(static_cast<std::size_t>(kFetchBodyLimit) + 100000, 'x');
    for (std::size_t i = 0; i < over_limit.size(); i += 997) over_limit[i] = char('a' + i % 26);
    const std::string at_limit = over_limit.substr(0, static_cast<std::size_t>(kFetchBodyLimit));
    const auto page = [](std::string body, int status = 200, HttpHeaders headers = {}) {
        return [=](LoopbackHttpServer& s) {
            s.answer("/page", LoopbackAnswer::page(body, status, headers));
        };
    };
    const auto fixed = [](std::string address) {
        return [=](const LoopbackHttpServer&) { return address; };
    };
    // The length 24 is given so the NUL and the 20 bytes after it stay in the body; built from the
    // literal alone the string would end at "abc".
    const std::string nul_page("abc\0vorunstart13vorunend", 24);

    // The redirect loop expects 6 requests: the first one and five followed redirects, after which
    // the fetch gives up with an empty text.
    const FetchCase cases[] = {
        {"page", page(marked), nullptr, marked, 1},
        {"empty page", page(""), nullptr, "", 1},
        {"404 with a marked body", page(marked, 404), nullptr, "", 1},
        {"500 with a marked body", page(marked, 500), nullptr, "", 1},
        {"3xx without Location", page(marked, 302), nullptr, "", 1},
        {"redirect to the page",
         [&](LoopbackHttpServer& s) {
             s.answer("/page", LoopbackAnswer::redirect("/real"));
             s.answer("/real", LoopbackAnswer::page(marked));
         },
         nullptr, marked, 2},
        {"redirect loop stops after five",
         [](LoopbackHttpServer& s) { s.answer("/page", LoopbackAnswer::redirect("/page")); },
         nullptr, "", 6},
        {"redirect to a file is not followed",
         [](LoopbackHttpServer& s) {
             // Exactly one request: the file address in Location must not be opened or retried.
             s.answer("/page", LoopbackAnswer::redirect("file:///etc/hostname"));
         },
         nullptr, "", 1},
        {"closed port", nullptr,
         [](const LoopbackHttpServer&) {
             return "http://127.0.0.1:" + std::to_string(closed_loopback_port()) + "/page";
         },
         "", 0},
        {"accepts and never answers",
         [](LoopbackHttpServer& s) { s.answer("/page", LoopbackAnswer::never_answer()); }, nullptr,
         "", 1},
        {"closes without an answer",
         [](LoopbackHttpServer& s) { s.answer("/page", LoopbackAnswer::close_at_once()); }, nullptr,
         "", 1},
        {"body over the limit is cut", page(over_limit), nullptr, at_limit, 1},
        {"body of exactly the limit", page(at_limit), nullptr, at_limit, 1},
        {"body ends at its first NUL", page(nul_page), nullptr, "abc", 1},
        {"GBK without a charset", page(gbk_bytes("最新版本vorunstart13vorunend")), nullptr,
         gbk_bytes("最新版本vorunstart13vorunend"), 1},
        {"GBK declared",
         page(gbk_bytes("最新版本vorunstart13vorunend"), 200,
              {{"Content-Type", "text/html; charset=GBK"}}),
         nullptr, gbk_bytes("最新版本vorunstart13vorunend"), 1},
        {"UTF-8 declared is converted",
         page(utf8_bytes("最新版本vorunstart13vorunend"), 200,
              {{"Content-Type", "text/html; charset=\"utf-8\""}}),
         nullptr, gbk_bytes("最新版本vorunstart13vorunend"), 1},
        {"UTF-8 byte-order mark is converted", page("\xEF\xBB\xBF" + utf8_bytes("最新")), nullptr,
         gbk_bytes("最新"), 1},
        {"empty address", nullptr, fixed(""), "", 0},
        {"address with a line break cannot add a header",
         [&](LoopbackHttpServer& s) { s.answer("/page", LoopbackAnswer::page(marked)); },
         [](const LoopbackHttpServer& s) { return s.url("/page") + "\r\nX-Added: 1"; }, "", 0},
        {"address with a NUL cannot stand for a shorter one",
         [&](LoopbackHttpServer& s) { s.answer("/page", LoopbackAnswer::page(marked)); },
         [](const LoopbackHttpServer& s) { return s.url("/page") + std::string(1, '\0') + "x"; },
         "", 0},
        {"file address", nullptr, fixed("file:///etc/hostname"), "", 0},
        {"ftp address", nullptr,
         [](const LoopbackHttpServer& s) {
             // A working port of the test server, so only the ftp scheme can make the fetch refuse
             // it.
             return "ftp://127.0.0.1:" + std::to_string(s.port()) + "/page";
         },
         "", 0},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case keeps each case's request count apart from the others.
        LoopbackHttpServer server;
        if (c.serve) c.serve(server);
        const std::string address = c.address ? c.address(server) : server.url("/page");
        EXPECT_TRUE(same_text(fetch_url_text(Text::fromStdString(address), kQuick),
                              Text::fromStdString(c.expected)));
        EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(c.requests));
    }
}

// Two ends that the per-step time-outs never reach: a page that trickles in is cut off by the
// overall limit, and a fetch asked to stop gives up while the server is still silent. Either
// counts as a failure, whatever had arrived by then.
TEST(HttpFetch, OverallLimitAndStopEndAFetchAsFailed) {
    const std::string marked = "vorunstart13vorunend";
    // Atomic because the server's on_request callback sets it while the fetch's stop callback
    // reads it.
    std::atomic<bool> asked = false;
    struct LimitCase {
        const char* name;
        LoopbackAnswer answer;
        FetchOptions options;
    };
    LoopbackAnswer late = LoopbackAnswer::late(marked, std::chrono::seconds(20));
    // Set before cases is built: the array holds a copy of late, so a later assignment would not
    // reach it.
    late.on_request = [&] { asked = true; };
    const LimitCase cases[] = {
        // 200 bytes, one every 50 ms: never idle for a second, ten seconds in all.
        {"trickling past the overall limit",
         LoopbackAnswer::trickle(marked + std::string(180, ' '), std::chrono::milliseconds(50)),
         [] {
             // Trickling 200 bytes at one every 50 ms keeps every gap under the one-second idle
             // time-out, so only this one-second total limit can end the fetch, long before the
             // ten seconds it would take.
             FetchOptions o = kQuick;
             o.total_timeout = std::chrono::milliseconds(1000);
             return o;
         }()},
        {"asked to stop while the server is silent", late,
         FetchOptions{.stop = [&] { return asked.load(); }}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.answer("/page", c.answer);
        // The expected text is empty even though part of the trickled page had arrived: an ended
        // fetch gives nothing.
        EXPECT_TRUE(
            same_text(fetch_url_text(Text::fromStdString(server.url("/page")), c.options), Text()));
        // One request each: neither ending makes the fetch try again.
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

}  // namespace
