// One HTTP GET, as the programs' downloads need it: the port that portable code calls. The
// Windows adapter goes through the system's HTTP stack (proxy, TLS and redirects come with it);
// tests pass a fake. A call blocks the calling thread: the programs make it on a worker thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vp {

// The proxy one HTTP client is given; an empty server means no proxy (the system's own
// internet settings apply then). Port 0 is the proxy protocol's default port.
struct ProxyConfig {
    std::string server;
    int port = 0;
    bool operator==(const ProxyConfig&) const = default;
};

struct HttpRequest {
    std::string url;
    std::string userAgent;
    std::string accept = "text/html, */*";
    ProxyConfig proxy;
    bool followRedirects = true;
    bool http10 = false; // send HTTP/1.0 instead of HTTP/1.1
    // A body longer than this is a failed download, not an out-of-memory.
    std::size_t maxBodyBytes = 64u << 20;
    // Connect, send and receive time-outs; a reply that stalls longer fails.
    unsigned timeoutMs = 20000;
};

struct HttpResult {
    bool ok = false;   // a complete 2xx reply within the cap (a redirect not followed fails)
    int status = 0;    // the HTTP status, 0 when none arrived
    std::string body;  // the reply's body as received (bytes)
    std::string error; // why it failed, for a status text or a log line
    // The reply's Content-Type ("text/html; charset=..."), empty when none; initialised, so that
    // results made from the first four fields need not name it.
    std::string contentType = {};
};

// Progress of one transfer: called once with `received` 0 when the reply's head has arrived, then
// after every piece of the body as it comes in. `total` is the announced length, -1 when unknown.
// Returning false cancels the transfer (the result is then a failure with the error "cancelled").
// A reply that stalls calls nothing until its time-out.
using HttpProgress = std::function<bool(long long received, long long total)>;

// Every byte with its top bit cleared: what the tray program makes of every body it receives.
inline std::string ReduceTo7Bits(std::string bytes) {
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) & 0x7f);
    return bytes;
}

class HttpGet {
public:
    virtual ~HttpGet() = default;
    virtual HttpResult Get(const HttpRequest& request, const HttpProgress& progress = {}) = 0;
};

} // namespace vp
