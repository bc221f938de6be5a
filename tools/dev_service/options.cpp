/*
 * Turns the command line into an Options value, or into a message on stderr and an empty result. A
 * table maps each option name to a setter that stores the value and says whether it is acceptable;
 * one loop splits the arguments into names and values and feeds them to the table. What depends on
 * the whole line, the three required TLS files, is checked after the loop. Help and errors both
 * give an empty result, and the helpShown flag tells them apart.
 */
#include "options.h"

#include "oauth_server.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace devservice {
namespace {

// Goes to stdout when help is asked for and to stderr after an error. The defaults quoted here are
// plain text, so a changed default in the options must be changed here by hand.
const char* const kUsage = R"(usage: tavora-dev-service --cert FILE --key FILE --ca FILE [options]

  --port N             HTTPS port of the genuine service (default 18443; 0 = any free port)
  --decoy-port N       also serve a decoy HTTPS port whose probe lacks the marker (0 = any)
  --media-port N       plain HTTP port for media and /__control (default 18080; 0 = any)
  --cert FILE          server certificate (PEM)
  --key FILE           server private key (PEM)
  --ca FILE            CA that client certificates must be signed by (PEM)
  --data DIR           JSON fixtures folder
  --media DIR          media folder (pictures in DIR/images)
  --marker WORD        ingress marker carried by the genuine probe answer (default "local")
  --gate-pass TEXT     required "x-gate-pass" on service routes (default: not checked)
  --version TEXT       "current_version" of the probe answer (default "1")
  --bandwidth N        limit media streaming to N bytes per second
  --fault PATH=FAULT   answer PATH with a fault: status:CODE, delay:MS, hang, html,
                       html:CODE, empty, answer:CODE:JSON (that status and body),
                       json:JSON (the same as answer:200:JSON), huge:N, huge-chunked:N,
                       reset:N (closed after N body bytes) or png:WxH (a PNG header only)
  --oauth MODE         the OAuth stand-in on the media port (GET /oauth/authorize, POST
                       /oauth/token, for Google sign-in): normal (default), wrong-state
                       (redirects with another state) or no-id-token; at run time
                       POST /__control/oauth {"mode": MODE}

Once listening, one JSON line with the chosen ports is printed on stdout.
)";

// Accepts the text only when the number fills it: "12x" stops at the x, so ptr differs from end
// and the result is false. Empty or overflowing text fails through ec. After "12x" `out` already
// holds 12, so callers must not use it on failure.
bool toInt(const std::string& text, long long& out)
{
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads into a wide integer first, so that 70000 is refused by the range check instead of being
// squeezed into an int. `out` is written only on success; 0 passes and asks for any free port.
bool toPort(const std::string& text, int& out)
{
    long long value = 0;
    if (!toInt(text, value) || value < 0 || value > 65535)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, bool& helpShown)
{
    helpShown = false;
    Options o;
    using Setter = std::function<bool(const std::string&)>;
    // The setters write into `o` by reference, so the table must not outlive this call. Giving an
    // option twice keeps the last value, except for --fault, which adds an entry each time.
    const std::map<std::string, Setter> setters = {
        {"--port", [&](const std::string& v) { return toPort(v, o.port); }},
        {"--decoy-port",
         [&](const std::string& v) {
             // The number lands in a local first, so decoyPort is assigned only after the text has
             // proved to be a valid port.
             int p = 0;
             if (!toPort(v, p))
                 return false;
             o.decoyPort = p;
             return true;
         }},
        {"--media-port", [&](const std::string& v) { return toPort(v, o.mediaPort); }},
        {"--cert",
         [&](const std::string& v) {
             o.certFile = v;
             return true;
         }},
        {"--key",
         [&](const std::string& v) {
             o.keyFile = v;
             return true;
         }},
        {"--ca",
         [&](const std::string& v) {
             o.caFile = v;
             return true;
         }},
        {"--data",
         [&](const std::string& v) {
             o.dataDir = v;
             return true;
         }},
        {"--media",
         [&](const std::string& v) {
             o.mediaDir = v;
             return true;
         }},
        {"--marker",
         [&](const std::string& v) {
             // An empty marker (`--marker=`) is refused by the result below, even though it has
             // been stored; the caller then gets no options at all.
             o.marker = v;
             return !v.empty();
         }},
        {"--gate-pass",
         [&](const std::string& v) {
             o.gatePass = v;
             return true;
         }},
        {"--version",
         [&](const std::string& v) {
             o.currentVersion = v;
             return true;
         }},
        {"--bandwidth", [&](const std::string& v) { return toInt(v, o.bandwidth) && o.bandwidth >= 0; }},
        {"--oauth",
         [&](const std::string& v) {
             // Keeps the text itself; parsing it here only checks that the word is a known mode.
             o.oauthMode = v;
             return parseOAuthMode(v).has_value();
         }},
        {"--fault",
         [&](const std::string& v) {
             // Splits at the first '=', so the fault may contain more of them: "/a=json:{"b":"="}"
             // gives the path "/a" and the rest whole. An empty path is refused, while the wording
             // of the fault is not checked here.
             const auto eq = v.find('=');
             if (eq == std::string::npos || eq == 0)
                 return false;
             o.faults.push_back({v.substr(0, eq), v.substr(eq + 1)});
             return true;
         }},
    };

    // Returns the empty result itself, so that each error below is a single return statement.
    auto fail = [](const std::string& why) -> std::optional<Options> {
        std::fprintf(stderr, "tavora-dev-service: %s\n\n%s", why.c_str(), kUsage);
        return std::nullopt;
    };

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help ends parsing at once, before the check for the required files, so it works without
        // them. A bad option standing earlier on the line is still reported first.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            helpShown = true;
            return std::nullopt;
        }
        std::string value;
        bool hasValue = false;
        // "--port=8000" becomes "--port" and "8000". hasValue is kept apart from the text because
        // "--data=" gives an empty value on purpose and must not swallow the next argument.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        const auto setter = setters.find(arg);
        if (setter == setters.end())
            return fail("unknown option " + arg);
        if (!hasValue) {
            if (i + 1 >= argc)
                return fail("missing value for " + arg);
            // Takes the next argument whatever it looks like and steps over it: in "--cert --key
            // k.pem" the certificate becomes "--key", and "k.pem" is then reported as an unknown
            // option.
            value = argv[++i];
        }
        if (!setter->second(value))
            return fail("bad value for " + arg + ": " + value);
    }
    // Checked after the loop because options may come in any order; this also catches an
    // explicitly empty value such as `--ca=`.
    if (o.certFile.empty() || o.keyFile.empty() || o.caFile.empty())
        return fail("--cert, --key and --ca are required");
    return o;
}

} // namespace devservice
