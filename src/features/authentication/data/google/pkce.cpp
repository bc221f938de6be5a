/*
 * Makes the random texts and the hash that tie a browser sign-in to the program that started it.
 * The verifier stays with the caller until the code exchange, while its challenge goes out first
 * with the authorization request.
 */
#include "features/authentication/data/google/pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tavora::auth {

namespace {

QString randomText(qsizetype length, QLatin1String alphabet)
{
    QString text;
    text.reserve(length);
    // The system generator draws from the operating system's secure source, which values that must
    // not be guessable need.
    QRandomGenerator* random = QRandomGenerator::system();
    for (qsizetype i = 0; i < length; ++i)
        text.append(QChar(alphabet.at(random->bounded(int(alphabet.size())))));
    return text;
}

constexpr QLatin1String lettersAndDigits("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
constexpr QLatin1String unreserved("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

} // namespace

namespace pkce {

QString makeCodeVerifier()
{
    // PKCE allows 43 to 128 characters from this alphabet.
    return randomText(64, unreserved);
}

QString codeChallenge(const QString& verifier)
{
    // The verifier is pure ASCII, so toLatin1() loses nothing. The 32-byte digest becomes 43
    // characters once the trailing = is left off.
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString makeState()
{
    return randomText(32, lettersAndDigits);
}

} // namespace pkce

} // namespace tavora::auth
