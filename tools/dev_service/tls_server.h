#pragma once

#include "service_state.h"

#include <httplib.h>
#include <memory>

namespace devservice {

// An HTTPS port of the service. It finishes a TLS handshake only with a client that presents
// a certificate signed by the configured CA, the sole trust anchor. Every request is logged,
// then goes through the fault table and the routing table. Each accepted TLS connection is
// counted in the state. Returns nothing (after printing why) when the certificate files are unusable.
std::unique_ptr<httplib::SSLServer> makeTlsServer(ServiceState& state, bool decoy);

} // namespace devservice
