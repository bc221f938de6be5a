#pragma once

#include <QString>

namespace tavora::net {

// The service host in use and the client certificate it answers to. The splash writes it
// once per candidate it tries; the base addresses and the picture loaders read it.
struct HostSelection {
    QString domain;           // "name" or "name:port"
    QString certificateChain; // PEM
    QString privateKey;       // PEM
    QString caCertificate;    // PEM of an extra CA for this host only; empty for none
};

// The process-wide selection (all texts empty until the splash sets it).
HostSelection& hostSelection();

} // namespace tavora::net
