#pragma once

#include "support/dev_service.h"

#include <QString>

namespace gatewaytest {

// The gate pass the stand-in service is started with and the client sends.
inline const QString kGatePass = QStringLiteral("a1b2c3d4e5f6a7b8c9");

// A candidate's certificate material as the settings hold it: the chain is the client
// certificate followed by its key, the key alone, and our CA.
struct ClientMaterial {
    QString chain;
    QString key;
    QString ca;
};

inline ClientMaterial clientMaterial(const QString& name, bool withCa = true)
{
    using testsupport::readPem;
    ClientMaterial m;
    m.key = QString::fromUtf8(readPem(name + QLatin1String(".key")));
    m.chain = QString::fromUtf8(readPem(name + QLatin1String(".pem"))) + m.key;
    if (withCa)
        m.ca = QString::fromUtf8(readPem(QStringLiteral("ca.pem")));
    return m;
}

} // namespace gatewaytest
