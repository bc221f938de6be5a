#pragma once

#include <QByteArray>
#include <QString>

namespace tavora::auth {

// Proof Key for Code Exchange (RFC 7636, method S256) and the flow's state value.
namespace pkce {

// A fresh code verifier: 64 characters of the unreserved set [A-Za-z0-9-._~], drawn from the
// system's secure random source.
QString makeCodeVerifier();

// The S256 challenge of a verifier: BASE64URL(SHA-256(ASCII(verifier))) without padding.
QString codeChallenge(const QString& verifier);

// A fresh random state value (32 letters and digits), sent with the authorization request and
// expected back unchanged in the redirect.
QString makeState();

} // namespace pkce

} // namespace tavora::auth
