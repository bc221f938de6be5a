/*
 * Plays the authorization-code flow with PKCE for a desktop client, without a login page.
 * authorize checks the request, stores a Grant under a fresh code and redirects to the client's
 * loopback address at once. token then looks up that code, removes it, and compares the client id,
 * redirect URI and code verifier with the stored grant before it answers with tokens. The pending
 * codes and the current mode are shared between server threads and guarded by one mutex; the mode
 * makes the flow return a wrong state or leave out the ID token.
 */
#include "oauth_server.h"

#include "account_store.h"
#include "http_util.h"

#include <cctype>
#include <cstdio>
#include <openssl/sha.h>
#include <random>

namespace devservice {
namespace {

using Json = nlohmann::json;

std::string randomText(std::size_t n)
{
    // One engine for each thread, so concurrent requests need no lock here.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // The size of the array includes the closing null character, hence the - 1, which leaves 62
    // characters to pick from.
    for (std::size_t i = 0; i < n; ++i)
        out += alphabet[engine() % (sizeof(alphabet) - 1)];
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "a%20b+c" -> "a b c"
std::string formDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // Two more characters must follow the percent sign: in "%20" the index 0 + 2 is below
            // 3. An incomplete or non-hex escape such as "%2" or "%zz" is kept as it stands.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::map<std::string, std::string> formFields(std::string_view body)
{
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        const auto eq = pair.find('=');
        // Empty pairs are skipped, a name without "=" gets an empty value, and a repeated name
        // keeps its last value. Splitting comes before decoding, so an escaped "&" or "=" stays
        // part of the value; "a=b=c" gives "b=c" for "a".
        if (!pair.empty())
            fields[formDecode(pair.substr(0, eq))] = eq == std::string_view::npos ? ""
                                                                                  : formDecode(pair.substr(eq + 1));
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    }
    return fields;
}

std::string urlEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative, which isalnum must not be given
        // and which would spoil the table index. The two bytes C3 A9 become "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string base64Url(const unsigned char* data, std::size_t size)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    for (std::size_t i = 0; i < size; i += 3) {
        // Packs up to three bytes into 24 bits, with zeros for those that are absent, and reads
        // them back six bits at a time.
        const unsigned value = (unsigned(data[i]) << 16) | (i + 1 < size ? unsigned(data[i + 1]) << 8 : 0) |
                               (i + 2 < size ? unsigned(data[i + 2]) : 0);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        // A short last group writes fewer characters and no "=" padding. A 32-byte digest gives
        // ten groups of four and a last one of three, 43 characters in all.
        if (i + 1 < size)
            out += alphabet[(value >> 6) & 63];
        if (i + 2 < size)
            out += alphabet[value & 63];
    }
    return out;
}

// Turns a verifier into the challenge the client should have sent. The comparison in token is
// exact, so alphabet and lack of padding must match what PKCE clients produce.
std::string s256(const std::string& verifier)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
    return base64Url(digest, sizeof(digest));
}

// Desktop clients redirect to their own loopback listener only.
bool isLoopbackRedirect(const std::string& uri)
{
    return uri.rfind("http://127.0.0.1:", 0) == 0 || uri.rfind("http://localhost:", 0) == 0 ||
           uri.rfind("http://[::1]:", 0) == 0;
}

// Each refusal goes straight back as a 400 in JSON, even from authorize, and is never sent to the
// redirect address. The description is also printed, so a failing test shows the reason.
void refuse(httplib::Response& res, const std::string& error, const std::string& description)
{
    std::fprintf(stderr, "tavora-dev-service: OAuth request refused: %s\n", description.c_str());
    setJson(res, 400, {{"error", error}, {"error_description", description}});
}

} // namespace

std::optional<OAuthMode> parseOAuthMode(std::string_view text)
{
    if (text == "normal")
        return OAuthMode::Normal;
    if (text == "wrong-state")
        return OAuthMode::WrongState;
    if (text == "no-id-token")
        return OAuthMode::NoIdToken;
    // The caller decides what an unknown name means: control answers it with 400, while main falls
    // back to Normal.
    return std::nullopt;
}

const char* oauthModeName(OAuthMode mode)
{
    switch (mode) {
    case OAuthMode::Normal:
        return "normal";
    case OAuthMode::WrongState:
        return "wrong-state";
    case OAuthMode::NoIdToken:
        return "no-id-token";
    }
    return "normal";
}

void FakeOAuth::setMode(OAuthMode mode)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

OAuthMode FakeOAuth::mode() const
{
    std::lock_guard lock(mutex_);
    return mode_;
}

bool FakeOAuth::handle(const httplib::Request& req, httplib::Response& res)
{
    if (req.path == "/oauth/authorize" && (req.method == "GET" || req.method == "HEAD")) {
        authorize(req, res);
        return true;
    }
    if (req.path == "/oauth/token" && req.method == "POST") {
        token(req, res);
        return true;
    }
    // Other paths, and these two with other methods, are left to the caller's next handler.
    return false;
}

void FakeOAuth::control(const httplib::Request& req, httplib::Response& res)
{
    if (req.method == "POST") {
        // With exceptions turned off, broken JSON gives a discarded value. That is not an object,
        // so it ends in the same 400 as a missing or unknown mode.
        const auto body = Json::parse(req.body, nullptr, false);
        const auto mode = body.is_object() && body.value("mode", Json()).is_string()
                              ? parseOAuthMode(body["mode"].get<std::string>())
                              : std::nullopt;
        if (!mode) {
            setMessage(res, 400, R"(expected {"mode": "normal" | "wrong-state" | "no-id-token"})");
            return;
        }
        setMode(*mode);
    }
    // Reached by every method; anything but POST just reads the mode.
    setJson(res, 200, {{"mode", oauthModeName(mode())}});
}

void FakeOAuth::authorize(const httplib::Request& req, httplib::Response& res)
{
    const std::string responseType = req.get_param_value("response_type");
    const std::string clientId = req.get_param_value("client_id");
    const std::string redirectUri = req.get_param_value("redirect_uri");
    const std::string state = req.get_param_value("state");
    const std::string challenge = req.get_param_value("code_challenge");
    const std::string scope = req.get_param_value("scope");
    // The state is required because the client compares it on return, which is what the
    // wrong-state mode puts to the test.
    if (responseType != "code" || clientId.empty() || state.empty())
        return refuse(res, "invalid_request", "response_type=code, client_id and state are required");
    if (!isLoopbackRedirect(redirectUri))
        return refuse(res, "invalid_request", "redirect_uri must be a loopback address");
    if (challenge.empty() || req.get_param_value("code_challenge_method") != "S256")
        return refuse(res, "invalid_request", "a code_challenge with code_challenge_method=S256 is required");
    if (scope.find("openid") == std::string::npos)
        return refuse(res, "invalid_scope", "the openid scope is required for an ID token");

    const std::string hint = req.get_param_value("login_hint");
    const std::string code = "4/" + randomText(40);
    std::string sentState = state;
    {
        std::lock_guard lock(mutex_);
        // Keeps what token must compare later. The grant is stored before the redirect is
        // answered, so the client may exchange the code at once. The login hint, if given, chooses
        // the account that signs in.
        codes_[code] = Grant{clientId, redirectUri, challenge, hint.empty() ? "google.user@tavora.local" : hint};
        if (mode_ == OAuthMode::WrongState)
            sentState = randomText(32);
    }
    // Continues a query the redirect address already has, or starts one. The values are escaped,
    // so the slash in the code arrives as "%2F".
    const std::string location = redirectUri + (redirectUri.find('?') == std::string::npos ? "?" : "&") +
                                 "state=" + urlEncode(sentState) + "&code=" + urlEncode(code) +
                                 "&scope=" + urlEncode(scope);
    res.status = 302;
    res.set_header("Location", location);
    res.set_content("<!DOCTYPE html><html><body><p>Signed in; returning to the program.</p></body></html>",
                    "text/html; charset=utf-8");
}

void FakeOAuth::token(const httplib::Request& req, httplib::Response& res)
{
    // Tests just the start, so a "; charset=utf-8" after the type is accepted.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return refuse(res, "invalid_request", "the body must be form-encoded");
    const auto fields = formFields(req.body);
    // An absent field reads as empty and so fails the checks below like a wrong value.
    auto field = [&fields](const char* key) {
        const auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    };
    if (field("grant_type") != "authorization_code")
        return refuse(res, "unsupported_grant_type", "only authorization_code is served");

    Grant grant;
    OAuthMode mode;
    {
        // Lookup and removal share one lock, so two requests with the same code cannot both
        // succeed. The removal comes before the other checks: a wrong client id or verifier uses
        // up the code too, and the client must authorize again.
        std::lock_guard lock(mutex_);
        const auto it = codes_.find(field("code"));
        if (it == codes_.end())
            return refuse(res, "invalid_grant", "unknown or already used code");
        grant = it->second;
        codes_.erase(it); // a code is good for one exchange only
        mode = mode_;
    }
    if (field("client_id") != grant.clientId)
        return refuse(res, "invalid_client", "the client id differs from the authorization request");
    if (field("redirect_uri") != grant.redirectUri)
        return refuse(res, "invalid_grant", "the redirect_uri differs from the authorization request");
    const std::string verifier = field("code_verifier");
    // PKCE allows verifiers of 43 to 128 characters. Hashing the one sent here must give the
    // challenge stored by authorize, which shows that the same client is asking.
    if (verifier.size() < 43 || verifier.size() > 128 || s256(verifier) != grant.challenge)
        return refuse(res, "invalid_grant", "the code_verifier does not match the code_challenge");

    Json answer = {{"access_token", "ya29." + randomText(40)},
                   {"token_type", "Bearer"},
                   {"expires_in", 3599},
                   {"scope", "openid https://www.googleapis.com/auth/userinfo.profile "
                             "https://www.googleapis.com/auth/userinfo.email"}};
    // The email chosen in authorize travels inside the ID token, after the test token and a colon.
    // In the no-id-token mode the field is left out altogether, not sent empty.
    if (mode != OAuthMode::NoIdToken)
        answer["id_token"] = std::string(AccountStore::kTestGoogleToken) + ":" + grant.email;
    setJson(res, 200, answer);
}

} // namespace devservice
