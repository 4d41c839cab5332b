// The program's one HTTP request: a plain GET of a page whose body comes back as a Text. Needs
// no widgets and no event loop; the call blocks until the answer is in, a time-out passes or the
// caller asks it to stop.
#pragma once

#include <chrono>
#include <functional>

#include "text.h"

// Most body bytes read: a version page is a few KiB, and a hostile or broken server must not be
// able to fill memory. A longer body is cut here and the transfer stopped; converted from a
// Unicode charset, the text may come to at most four times this.
inline constexpr qsizetype kFetchBodyLimit = 4 * 1024 * 1024;

struct FetchOptions {
    // Longest wait for the name to resolve and the connection (TLS included) to open.
    std::chrono::milliseconds connect_timeout{50000};
    // Longest stretch without a byte moving either way once connected; curl counts it in whole
    // seconds.
    std::chrono::seconds idle_timeout{50};
    // Longest time for the whole fetch, redirects included: a server that sends a byte now and
    // then is never idle, and must still not hold the caller without end.
    std::chrono::milliseconds total_timeout{120000};
    // Asked several times a second while the fetch waits; once it says true the fetch gives up
    // (the program is asked to end, say). None never stops early.
    std::function<bool()> stop;
};

// GETs an http:// or https:// address with no body and these headers, in this order: "Accept",
// "Accept-Language", "User-Agent", "Content-Type" and "Referer" (the address itself). Follows up
// to five redirects, to http or https only, and goes direct, never through a proxy. Gives the
// body of the final 2xx answer as GBK text:
// - a body that declares a Unicode or Latin-1 charset, or starts with a Unicode byte-order mark,
//   is converted to GB18030; any other body (GBK, GB2312, no charset) is taken as it is;
// - the text ends before its first NUL byte: what follows a NUL is no part of a text page;
// - at most kFetchBodyLimit bytes of the body are read.
// Every failure gives the empty text: a bad address, no network, refused, a time-out (the overall
// one included, whatever had arrived by then), a stop, too many redirects, a status other than
// 2xx.
Text fetch_url_text(const Text& address, const FetchOptions& options = {});
