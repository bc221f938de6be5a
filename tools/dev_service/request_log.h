#pragma once

#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace devservice {

// Every request that reached an HTTPS port, for tests to read back over the control port.
class RequestLog {
public:
    // `server` names the port that took it: "genuine" or "decoy".
    void record(const httplib::Request& req, const std::string& server);
    void clear();
    // [{method, path, query, target, headers: {lower-case name: value}, body, server, port}]
    nlohmann::json toJson() const;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    nlohmann::json entries_ = nlohmann::json::array();
};

} // namespace devservice
