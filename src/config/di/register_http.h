#pragma once

#include "core/network/http_client.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace tavora::di {

class Locator;

// A new HTTP client whose connections to the selected host (`hostSelection().domain`, over
// https) present the client certificate `certificateChain` with `privateKey` (PEM texts) and
// verify that host against the system roots plus `caCertificate` when it is given. Any other
// address gets neither the certificate, nor the extra CA, nor the gate pass. Throws CertificateError when the texts hold no usable certificate or key.
std::unique_ptr<net::HttpClient> createClientWithCert(const QString& certificateChain, const QString& privateKey,
                                                      const QString& caCertificate = {});

// Creates the client and puts it in the registry in place of the previous one. When the
// certificate or key cannot be read, the client registered fails every request with a TLS
// failure (so the host is rejected like one that does not answer) and one line says why.
QCoro::Task<> registerHttp(QString certificateChain, QString privateKey, QString caCertificate = {});
void registerHttpIn(Locator& target, const QString& certificateChain, const QString& privateKey,
                    const QString& caCertificate = {});

} // namespace tavora::di
