#pragma once

#include "account_store.h"
#include "faults.h"
#include "fixtures.h"
#include "oauth_server.h"
#include "options.h"
#include "request_log.h"

#include <atomic>

namespace devservice {

// What every server thread shares for the whole run.
struct ServiceState {
    explicit ServiceState(Options opts)
        : options(std::move(opts))
        , fixtures(options.dataDir)
    {
    }

    const Options options;
    const Fixtures fixtures;
    FaultTable faults;
    RequestLog requests;
    // The stand-in for Google's OAuth endpoints (media port).
    FakeOAuth oauth;
    // Users and what the service remembers for them; written by the account and title handlers.
    mutable AccountStore accounts;
    // The media port actually bound (the option may ask for any free one).
    std::atomic<int> mediaPort{0};
    std::atomic_bool stopping{false};
    std::atomic<long long> genuineTlsConnections{0};
    std::atomic<long long> decoyTlsConnections{0};
};

// The HTTPS port a request came in on.
struct RequestContext {
    const ServiceState& state;
    bool decoy = false;
};

} // namespace devservice
