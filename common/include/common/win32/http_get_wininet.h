// HttpGet through WinINet, the system's HTTP stack (TLS, redirects and the system's proxy settings
// come with it). Every call opens its own session and closes it when the transfer ends, so no
// connection is kept and calls on different threads do not meet; nothing is read from or written
// to the system's cache. A request that names a proxy goes through it (absolute-URI requests,
// also to loopback addresses); one that names none uses the system's internet settings.
#pragma once

#include "common/http_get.h"

namespace vp::win32 {

class WinInetHttpGet final : public HttpGet {
public:
    HttpResult Get(const HttpRequest& request, const HttpProgress& progress = {}) override;
};

} // namespace vp::win32
