/*
 * Answers the control paths, through which tests read and reset a running service's state.
 * handleControl matches the path against a small table and passes the shared ServiceState to the
 * endpoint found. The endpoints change that state first and then answer with what it holds
 * afterwards.
 */
#include "control.h"

#include "http_util.h"

namespace devservice {
namespace {

void faults(ServiceState& state, const httplib::Request& req, httplib::Response& res)
{
    answerFaultTable(state.faults, "fault", req, res);
}

void requests(ServiceState& state, const httplib::Request& req, httplib::Response& res)
{
    // Clearing comes before the answer, so a DELETE returns the emptied log.
    if (req.method == "DELETE")
        state.requests.clear();
    setJson(res, 200, state.requests.toJson());
}

void stats(ServiceState& state, const httplib::Request& req, httplib::Response& res)
{
    if (req.method == "DELETE") {
        state.genuineTlsConnections = 0;
        state.decoyTlsConnections = 0;
    }
    // Each counter is read once, so the total matches the two parts even if a connection arrives
    // meanwhile.
    const long long genuine = state.genuineTlsConnections;
    const long long decoy = state.decoyTlsConnections;
    setJson(res, 200,
            {{"tlsConnections", genuine + decoy},
             {"genuineTlsConnections", genuine},
             {"decoyTlsConnections", decoy},
             {"requests", state.requests.size()}});
}

} // namespace

bool handleControl(ServiceState& state, const httplib::Request& req, httplib::Response& res)
{
    using Handler = void (*)(ServiceState&, const httplib::Request&, httplib::Response&);
    static const std::pair<const char*, Handler> endpoints[] = {
        {"/__control/faults", faults},
        {"/__control/requests", requests},
        {"/__control/stats", stats},
        {"/__control/oauth",
         [](ServiceState& s, const httplib::Request& req, httplib::Response& res) { s.oauth.control(req, res); }},
    };
    // rfind with position 0 tests only the start of the path.
    if (req.path.rfind("/__control/", 0) != 0)
        return false;
    for (const auto& [path, handler] : endpoints) {
        if (req.path == path) {
            handler(state, req, res);
            return true;
        }
    }
    // An unknown control path still counts as handled, so the caller gets true and the 404 stands.
    setMessage(res, 404, "no control endpoint " + req.path);
    return true;
}

} // namespace devservice
