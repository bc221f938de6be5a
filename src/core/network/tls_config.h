#pragma once

#include <QSslConfiguration>
#include <QString>

namespace tavora::net {

// The TLS configuration of every connection to the service host: it presents the client
// certificate (the chain's certificates with `privateKey`) to servers that ask for one and
// verifies every server against the system's roots, plus `caCertificate` when it is given.
// Throws CertificateError when a text holds no usable certificate or key. Never prints them.
QSslConfiguration clientTlsConfiguration(const QString& certificateChain, const QString& privateKey,
                                         const QString& caCertificate = {});

} // namespace tavora::net
