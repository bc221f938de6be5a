#pragma once

#include <QString>
#include <QUrl>

namespace tavora::net {

// What the console may say about a request: the host and the path of its address (never the
// query, which may carry signatures or tokens, nor a user name or password), and a body cut
// to a few hundred characters.

// At most this many characters of a body reach the console.
inline constexpr int maxLoggedBodyChars = 300;

// "host[:port]/path" of `url`.
QString logAddress(const QUrl& url);

// `text` on one line, cut to `maxLoggedBodyChars` characters ("…" marks a cut).
QString clipForLog(QString text);

// `text` (an error text that may quote the address) with every form of `url` replaced by
// its logAddress().
QString scrubAddress(QString text, const QUrl& url);

} // namespace tavora::net
