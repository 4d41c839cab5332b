// The page fetch on libcurl: one synchronous GET with fixed headers, the body read up to a limit
// and turned into GBK text.
#include "http_fetch.h"

#include <curl/curl.h>

#include <QStringDecoder>
#include <functional>
#include <memory>
#include <optional>

namespace {

// curl_global_init must run once before any other curl call and not twice at the same time; a
// function-local static gives both. Its cleanup is left to the end of the process.
bool curl_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct Body {
    QByteArray bytes;
    bool cut = false;
};

size_t keep_body(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    const size_t room = static_cast<size_t>(kFetchBodyLimit - body->bytes.size());
    if (n > room) {
        body->bytes.append(data, static_cast<qsizetype>(room));
        body->cut = true;
        return 0;  // anything short of n stops the transfer
    }
    body->bytes.append(data, static_cast<qsizetype>(n));
    return n;
}

// Control bytes have no place in an address: a CR or LF would end the Referer header early and
// start one of the server's choosing, and a NUL would make curl fetch a shorter address.
bool usable_address(const Text& address) {
    if (address.isEmpty()) return false;
    for (char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

// The charset parameter of a Content-Type value, or empty.
QByteArray charset_of(const char* content_type) {
    if (!content_type) return {};
    const QByteArray value(content_type);
    const qsizetype at = value.toLower().indexOf("charset=");
    if (at < 0) return {};
    QByteArray name = value.mid(at + 8);
    const qsizetype end = name.indexOf(';');
    if (end >= 0) name.truncate(end);
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// The encodings Qt decodes by itself. GBK and every name Qt does not know stay as they are: the
// page is expected in GBK, which is already the program's text.
std::optional<QStringConverter::Encoding> unicode_encoding(const QByteArray& body,
                                                           const char* content_type) {
    if (auto bom = QStringConverter::encodingForData(body)) return bom;
    const QByteArray charset = charset_of(content_type);
    if (charset.isEmpty()) return std::nullopt;
    auto named = QStringConverter::encodingForName(charset.constData());
    // Qt's "locale" is the encoding of the machine, which says nothing of the page.
    if (named == QStringConverter::System) return std::nullopt;
    return named;
}

Text body_to_text(const QByteArray& body, const char* content_type) {
    Text text = body;
    if (auto encoding = unicode_encoding(body, content_type)) {
        QStringDecoder decode(*encoding);  // drops a byte-order mark at the start
        text = to_text(decode(body));
    }
    return text_before_nul(text);
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// CURL and CURLM may be one and the same type to the compiler.
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// How often a waiting fetch asks whether to stop.
constexpr int kStopPollMs = 100;

// Runs the transfer to its end, or until stop says true (then CURLE_ABORTED_BY_CALLBACK). A
// multi handle rather than curl_easy_perform, so that the fetch wakes to ask several times a
// second, whatever curl is waiting for.
CURLcode perform(CURL* c, const std::function<bool()>& stop) {
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi.get(), &left))
                if (m->msg == CURLMSG_DONE && m->easy_handle == c) result = m->data.result;
            break;
        }
        if (stop && stop()) break;
        curl_multi_poll(multi.get(), nullptr, 0, kStopPollMs, nullptr);
    }
    curl_multi_remove_handle(multi.get(), c);
    return result;
}

}  // namespace

Text fetch_url_text(const Text& address, const FetchOptions& options) {
    if (!usable_address(address) || !curl_ready()) return {};
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return {};

    // curl sends "Host" first and then these in list order; an "Accept" of our own replaces its
    // default one, so the order below is the order on the wire.
    const QByteArray lines[] = {
        "Accept: */*",
        "Accept-Language: zh-cn",
        "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)",
        "Content-Type: application/x-www-form-urlencoded",
        "Referer: " + address,
    };
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines) {
        curl_slist* longer = curl_slist_append(list, line.constData());
        if (!longer) {
            curl_slist_free_all(list);
            return {};
        }
        list = longer;
    }
    const std::unique_ptr<curl_slist, CurlDeleter> headers(list);

    Body body;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // HTTP/1.1 on https too, so the header names and their order stay as written.
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // An empty proxy overrides the http_proxy variables: the request goes straight to the host.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connect_timeout.count()));
    // Below one byte a second for the whole idle time counts as no progress.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.idle_timeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    // Time-outs without signals: the caller may not be the only thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, keep_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);

    const CURLcode result = perform(c, options.stop);
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && body.cut)) return {};
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A 3xx that could not be followed (no Location) ends here too.
    if (status < 200 || status > 299) return {};
    char* content_type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &content_type);
    return body_to_text(body.bytes, content_type);
}
