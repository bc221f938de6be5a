/*
 * Keeps a JSON record of each request handed to it, in order of arrival. An entry is built from
 * the request without the lock and then appended under it, so server threads hold each other up
 * only briefly.
 */
#include "request_log.h"

#include <algorithm>
#include <cctype>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace devservice {
namespace {

std::string lowerCase(std::string text)
{
    // Goes through unsigned char because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The server library files the peer's address among the headers; it was not sent.
bool isPseudoHeader(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// The common name of the client certificate presented on this connection ("" without one).
std::string clientCommonName(const httplib::Request& req)
{
    if (!req.ssl)
        return {};
    // This call hands over a reference of our own, which X509_free gives back below.
    X509* peer = SSL_get1_peer_certificate(req.ssl);
    if (!peer)
        return {};
    // Zeroed, so a certificate without a common name yields ""; a name over 255 bytes is cut.
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, name, sizeof name);
    X509_free(peer);
    return name;
}

} // namespace

void RequestLog::record(const httplib::Request& req, const std::string& server)
{
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : req.headers) {
        if (isPseudoHeader(name))
            continue;
        // A repeated header becomes one entry: "a" and then "b" are kept as "a, b".
        auto& slot = headers[lowerCase(name)];
        slot = slot.is_null() ? value : slot.get<std::string>() + ", " + value;
    }
    // The query is cut from the raw target, so its percent escapes stay as sent.
    const auto question = req.target.find('?');
    nlohmann::json entry = {
        {"method", req.method},
        {"path", req.path},
        {"query", question == std::string::npos ? "" : req.target.substr(question + 1)},
        {"target", req.target},
        {"headers", std::move(headers)},
        {"body", req.body},
        {"server", server},
        {"port", req.local_port},
        {"clientCertificate", clientCommonName(req)},
    };
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

void RequestLog::clear()
{
    std::lock_guard lock(mutex_);
    entries_ = nlohmann::json::array();
}

nlohmann::json RequestLog::toJson() const
{
    // Returns a copy made under the lock, so the reader may use it while requests keep coming.
    std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t RequestLog::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace devservice
