#pragma once

// A stand-in for Google's OAuth endpoints, served on the plain media port, so that the
// client's desktop sign-in (authorization code with PKCE, loopback redirect) runs locally:
//
//   GET  /oauth/authorize  answers 302 to the given loopback redirect_uri with a one-time
//                          `code` and the same `state`; the code remembers the client id, the
//                          redirect address and the S256 code_challenge. An optional
//                          `login_hint` e-mail becomes the account that signs in.
//   POST /oauth/token      (form-encoded) exchanges that code once, checking the client id,
//                          the redirect address and that S256(code_verifier) equals the
//                          challenge; answers "access_token", "token_type", "expires_in",
//                          "scope" and an "id_token" that "/login-google" accepts.
//
// The mode (command line `--oauth MODE`, or at run time `POST /__control/oauth {"mode"}`)
// makes it misbehave: "wrong-state" redirects with another state, "no-id-token" answers
// without an ID token.

#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace devservice {

enum class OAuthMode { Normal, WrongState, NoIdToken };

// "normal", "wrong-state" or "no-id-token".
std::optional<OAuthMode> parseOAuthMode(std::string_view text);
const char* oauthModeName(OAuthMode mode);

class FakeOAuth {
public:
    void setMode(OAuthMode mode);
    OAuthMode mode() const;

    // Answers the two endpoints; false (nothing written) for any other path.
    bool handle(const httplib::Request& req, httplib::Response& res);

    // GET, or POST {"mode": ...}, of "/__control/oauth".
    void control(const httplib::Request& req, httplib::Response& res);

private:
    struct Grant {
        std::string clientId;
        std::string redirectUri;
        std::string challenge;
        std::string email;
    };

    void authorize(const httplib::Request& req, httplib::Response& res);
    void token(const httplib::Request& req, httplib::Response& res);

    mutable std::mutex mutex_;
    OAuthMode mode_ = OAuthMode::Normal;
    std::map<std::string, Grant> codes_;
};

} // namespace devservice
