#pragma once

#include "core/network/http_transport.h"

#include <memory>

namespace tavora::net {

// The registry's HTTP client: the gateway's connections to the selected host, made with that
// host's client certificate. The splash replaces it for each candidate host it tries.
class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<HttpTransport> transport)
        : m_transport(std::move(transport))
    {
    }

    // Shared with the requests in flight, so they finish even after the client is replaced.
    [[nodiscard]] std::shared_ptr<HttpTransport> transport() const { return m_transport; }

private:
    std::shared_ptr<HttpTransport> m_transport;
};

} // namespace tavora::net
