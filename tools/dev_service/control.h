#pragma once

#include "http_util.h"
#include "service_state.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

namespace devservice {

// The tests' handle on a running service, on the plain port under "/__control/":
//   GET|POST|DELETE /__control/faults    list | add [{path, fault}] | clear
//   GET|DELETE      /__control/requests  the HTTPS request log | clear it
//   GET|DELETE      /__control/stats     {"tlsConnections": N, ...} | reset the counters
// Returns false when the path is not a control path.
bool handleControl(ServiceState& state, const httplib::Request& req, httplib::Response& res);

// GET lists, POST [{path, fault}] (or one object) adds, DELETE clears a table of faults
// (`Table` has clear(), set(path, text) and toJson()); the answer is the table afterwards.
template <class Table>
void answerFaultTable(Table& table, const std::string& what, const httplib::Request& req, httplib::Response& res)
{
    if (req.method == "DELETE") {
        table.clear();
    } else if (req.method == "POST") {
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_object())
            body = nlohmann::json::array({body});
        if (!body.is_array()) {
            setMessage(res, 400, "expected a JSON list of {path, fault}");
            return;
        }
        for (const auto& entry : body) {
            const auto path = entry.is_object() ? entry.value("path", "") : "";
            const auto fault = entry.is_object() ? entry.value("fault", "") : "";
            if (!table.set(path, fault)) {
                setMessage(res, 400, "bad " + what + ": " + entry.dump());
                return;
            }
        }
    }
    setJson(res, 200, table.toJson());
}

} // namespace devservice
