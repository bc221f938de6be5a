#include "config/di/register_http.h"

#include "config/di/locator.h"
#include "core/network/gateway_failure.h"
#include "core/network/host_selection.h"
#include "core/network/tls_config.h"

#include <QDebug>

using namespace tavora::net;

namespace tavora::di {

std::unique_ptr<HttpClient> createClientWithCert(const QString& certificateChain, const QString& privateKey,
                                                 const QString& caCertificate)
{
    // The certificate and the gate pass go only to the selected host, whichever it is when a
    // request leaves (the splash installs a candidate's client before naming its host).
    return std::make_unique<HttpClient>(std::make_shared<HttpTransport>(
        clientTlsConfiguration(certificateChain, privateKey, caCertificate), [] { return hostSelection().domain; }));
}

void registerHttpIn(Locator& target, const QString& certificateChain, const QString& privateKey,
                    const QString& caCertificate)
{
    std::unique_ptr<HttpClient> client;
    try {
        client = createClientWithCert(certificateChain, privateKey, caCertificate);
    } catch (const CertificateError& error) {
        qWarning().noquote() << "HTTP client set-up failed:" << error.what();
        client = std::make_unique<HttpClient>(HttpTransport::broken(QString::fromUtf8(error.what())));
    }
    target.unregister<HttpClient>();
    target.registerSingleton(std::move(client));
}

QCoro::Task<> registerHttp(QString certificateChain, QString privateKey, QString caCertificate)
{
    registerHttpIn(locator(), certificateChain, privateKey, caCertificate);
    co_return;
}

} // namespace tavora::di
