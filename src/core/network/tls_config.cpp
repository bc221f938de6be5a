#include "core/network/tls_config.h"

#include "core/network/gateway_failure.h"

#include <QSslCertificate>
#include <QSslKey>

namespace tavora::net {

namespace {

QSslKey readPrivateKey(const QByteArray& pem)
{
    // The key is usually RSA in PKCS #8 form; EC keys are accepted too.
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return {};
}

} // namespace

QSslConfiguration clientTlsConfiguration(const QString& certificateChain, const QString& privateKey,
                                         const QString& caCertificate)
{
    // The chain text may also carry the key block; only its certificates are read from it.
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificateChain.toUtf8(), QSsl::Pem);
    if (chain.isEmpty())
        throw CertificateError("the client certificate chain holds no certificate");
    const QSslKey key = readPrivateKey(privateKey.toUtf8());
    if (key.isNull())
        throw CertificateError("the client private key could not be read");

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caCertificate.trimmed().isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromData(caCertificate.toUtf8(), QSsl::Pem);
        if (extra.isEmpty())
            throw CertificateError("the extra CA certificate could not be read");
        // Naming CAs turns off Qt's on-demand loading of the system roots: list both.
        config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }
    return config;
}

} // namespace tavora::net
