// HttpGet through WinINet: one session per transfer, synchronous calls on the caller's thread.
#include "common/win32/http_get_wininet.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

namespace vp::win32 {
namespace {

// Deleter that closes each WinINet handle when its owner leaves scope; connection and request are
// declared after the session, so they close before it.
struct InternetCloser {
    void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

// Why a WinINet call failed, in words a status text or a log line can carry.
std::string ErrorText(DWORD code) {
    // Common failures get fixed wording; any other code falls through to the system's message text
    // below.
    switch (code) {
    case ERROR_INTERNET_TIMEOUT:
        return "the server did not answer in time";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
        return "the server name could not be resolved";
    case ERROR_INTERNET_CANNOT_CONNECT:
        return "could not connect to the server";
    case ERROR_INTERNET_CONNECTION_ABORTED:
        return "the connection was closed";
    case ERROR_INTERNET_CONNECTION_RESET:
        return "the connection was reset";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
        return "the server's reply is not valid HTTP";
    case ERROR_INTERNET_INVALID_URL:
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
        return "not a valid http or https address";
    default:
        break;
    }
    char text[256] = {};
    // The wininet.dll message table holds texts for WinINet's own codes, and
    // FORMAT_MESSAGE_FROM_SYSTEM covers general ones; when neither has the code, n is 0 and only
    // the number is reported.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   GetModuleHandleA("wininet.dll"), code, 0, text, sizeof text, nullptr);
    std::string message(text, n);
    // System message texts end with a line break, which a status line or log line should not
    // carry.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return "network error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

HttpResult Failure(std::string error, int status = 0) {
    HttpResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}
// Must run straight after the failing WinINet call, before anything else can overwrite the
// thread's last error.
HttpResult LastErrorFailure() {
    return Failure(ErrorText(GetLastError()));
}

// The parts of an address WinINet's calls take separately.
struct Address {
    bool secure = false;
    std::string host, user, password, pathAndQuery;
    INTERNET_PORT port = 0;
};

bool CrackAddress(const std::string& url, Address& out) {
    // Rejects an empty or overlong address before the buffers, each one byte longer than the
    // address, are allocated.
    if (url.empty() || url.size() > 0x7fff)
        return false;
    // No part can be longer than the whole address, so these sizes always suffice; giving buffers
    // makes InternetCrackUrlA copy each part out rather than point into the address.
    std::vector<char> host(url.size() + 1), user(url.size() + 1), password(url.size() + 1),
        path(url.size() + 1), extra(url.size() + 1);
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUserName = user.data();
    parts.dwUserNameLength = static_cast<DWORD>(user.size());
    parts.lpszPassword = password.data();
    parts.dwPasswordLength = static_cast<DWORD>(password.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
        return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    out.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    // After the call each length field holds the copied length, without the terminator.
    out.host.assign(host.data(), parts.dwHostNameLength);
    out.user.assign(user.data(), parts.dwUserNameLength);
    out.password.assign(password.data(), parts.dwPasswordLength);
    out.pathAndQuery.assign(path.data(), parts.dwUrlPathLength);
    // The extra part carries the query: "/a/b" plus "?x=1" gives "/a/b?x=1".
    out.pathAndQuery.append(extra.data(), parts.dwExtraInfoLength);
    if (out.pathAndQuery.empty() || out.pathAndQuery[0] != '/')
        out.pathAndQuery.insert(0, 1, '/');
    out.port = parts.nPort;
    return !out.host.empty();
}

// One millisecond limit for connecting, sending and receiving; a failed InternetSetOptionA is
// ignored and leaves that option's default.
void SetTimeouts(HINTERNET handle, unsigned timeoutMs) {
    DWORD ms = timeoutMs;
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
          INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionA(handle, option, &ms, sizeof ms);
}

// The announced length of the body, -1 when the reply names none (or an unreadable one).
long long ContentLength(HINTERNET request) {
    char text[32] = {};
    DWORD size = sizeof text - 1;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        return -1;
    long long length = -1;
    const auto [end, ec] = std::from_chars(text, text + size, length);
    // A header such as "12x", or a negative number, counts as no length, so the body size is then
    // not checked against it.
    return ec == std::errc{} && end == text + size && length >= 0 ? length : -1;
}

std::string StatusText(HINTERNET request) {
    char text[128] = {};
    DWORD size = sizeof text - 1;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_TEXT, text, &size, nullptr))
        return {};
    return std::string(text, size);
}

std::string ContentType(HINTERNET request) {
    char text[256] = {};
    DWORD size = sizeof text - 1;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &size, nullptr))
        return {};
    return std::string(text, size);
}

} // namespace

HttpResult WinInetHttpGet::Get(const HttpRequest& request, const HttpProgress& progress) {
    Address address;
    if (!CrackAddress(request.url, address))
        return Failure("not a valid http or https address: " + request.url);

    // The pilot's proxy takes every request, loopback addresses included ("<-loopback>" removes
    // the system's implicit bypass of the local machine).
    const bool viaProxy = !request.proxy.server.empty();
    // With a port, server "proxy" and port 8080 give "proxy:8080"; without one the server text is
    // used as it stands.
    std::string proxy = request.proxy.server;
    if (viaProxy && request.proxy.port > 0) {
        proxy.push_back(':');
        proxy += std::to_string(request.proxy.port);
    }
    // Without a proxy server the system's preconfigured settings apply.
    InternetHandle session(InternetOpenA(
        request.userAgent.c_str(), viaProxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_PRECONFIG,
        viaProxy ? proxy.c_str() : nullptr, viaProxy ? "<-loopback>" : nullptr, 0));
    if (!session)
        return LastErrorFailure();
    SetTimeouts(session.get(), request.timeoutMs);

    InternetHandle connection(InternetConnectA(session.get(), address.host.c_str(), address.port,
                                               address.user.empty() ? nullptr : address.user.c_str(),
                                               address.password.empty() ? nullptr : address.password.c_str(),
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return LastErrorFailure();

    // Always fetches from the server and leaves the WinINet cache and cookie store untouched;
    // NO_UI keeps WinINet from showing dialogs.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (address.secure)
        flags |= INTERNET_FLAG_SECURE;
    // A plain address may move to a secure one; a secure one never falls back to plain text.
    flags |=
        request.followRedirects ? INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS : INTERNET_FLAG_NO_AUTO_REDIRECT;
    // HttpOpenRequestA takes a null-terminated list of accepted types; this array outlives the
    // call.
    const char* accept[] = {request.accept.c_str(), nullptr};
    InternetHandle http(HttpOpenRequestA(connection.get(), "GET", address.pathAndQuery.c_str(),
                                         request.http10 ? "HTTP/1.0" : "HTTP/1.1", nullptr,
                                         request.accept.empty() ? nullptr : accept, flags, 0));
    if (!http)
        return LastErrorFailure();
    SetTimeouts(http.get(), request.timeoutMs);
    if (!HttpSendRequestA(http.get(), nullptr, 0, nullptr, 0))
        return LastErrorFailure();

    DWORD status = 0;
    DWORD size = sizeof status;
    // HTTP_QUERY_FLAG_NUMBER returns the status as a DWORD rather than as text.
    if (!HttpQueryInfoA(http.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return LastErrorFailure();
    // Any status outside 200 to 299, an unfollowed redirect included, fails with the status kept
    // in the result.
    if (status < 200 || status > 299) {
        const std::string text = StatusText(http.get());
        return Failure("HTTP " + std::to_string(status) + (text.empty() ? "" : " " + text),
                       static_cast<int>(status));
    }

    const long long total = ContentLength(http.get());
    const auto tooLarge = [&] {
        return Failure("the reply is larger than " + std::to_string(request.maxBodyBytes) + " bytes",
                       static_cast<int>(status));
    };
    // A too-large reply is refused before reading when its length is announced; with no length
    // (-1) the limit is checked while reading.
    if (total > 0 && static_cast<unsigned long long>(total) > request.maxBodyBytes)
        return tooLarge();
    const auto cancelled = [&] { return Failure("cancelled", static_cast<int>(status)); };
    // The first progress call reports 0 of total, with total -1 when unknown; a callback returning
    // false cancels the transfer.
    if (progress && !progress(0, total))
        return cancelled();

    HttpResult result;
    result.status = static_cast<int>(status);
    result.contentType = ContentType(http.get());
    if (total > 0)
        result.body.reserve(static_cast<std::size_t>(total));
    // Bounds each read to 64 KiB; only the body grows.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        // Read what has arrived rather than wait for a full buffer, so that a slow transfer
        // reports its progress (and can be cancelled) as it goes.
        DWORD available = 0;
        if (!InternetQueryDataAvailable(http.get(), &available, 0, 0)) {
            HttpResult failure = LastErrorFailure();
            failure.status = result.status;
            return failure;
        }
        DWORD got = 0;
        if (available > 0 &&
            !InternetReadFile(http.get(), buffer.data(),
                              std::min(available, static_cast<DWORD>(buffer.size())), &got)) {
            HttpResult failure = LastErrorFailure();
            failure.status = result.status;
            return failure;
        }
        // A successful query reporting 0 bytes skips the read and leaves got at 0, which marks the
        // end of the body.
        if (got == 0)
            break;
        // Written as a subtraction so no sum can overflow; body.size() never exceeds maxBodyBytes
        // here, so the difference cannot wrap.
        if (got > request.maxBodyBytes - result.body.size())
            return tooLarge();
        result.body.append(buffer.data(), got);
        if (progress && !progress(static_cast<long long>(result.body.size()), total))
            return cancelled();
    }
    // A body shorter or longer than the announced length fails, including bytes that arrive after
    // a length of 0.
    if (total >= 0 && static_cast<unsigned long long>(total) != result.body.size())
        return Failure("the connection closed after " + std::to_string(result.body.size()) + " of " +
                           std::to_string(total) + " bytes",
                       result.status);
    result.ok = true;
    return result;
}

} // namespace vp::win32
