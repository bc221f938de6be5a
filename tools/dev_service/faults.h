#pragma once

#include <atomic>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace devservice {

// One way of answering badly, chosen by tests for a path.
struct Fault {
    enum class Kind { Status, Delay, Hang, Html, Empty, Answer, Huge, Reset, Png };
    Kind kind = Kind::Status;
    // the status code (Html: 0 for 200), the delay in milliseconds, Huge's size in bytes,
    // Reset's bytes before the cut, or Png's declared width
    int value = 0;
    std::string body; // Answer: the JSON body sent with the status; Huge: "chunked" or ""; Png: the height

    bool operator==(const Fault&) const = default;
};

// "status:500", "delay:250", "hang", "html" (a sign-in page with 200), "html:CODE" (the same
// page with that status), "empty", "answer:201:{...}" (that status with that JSON body, which
// must parse), "huge:BYTES" (a 200 JSON answer of that many bytes, streamed with its
// Content-Length), "huge-chunked:BYTES" (the same without a length), "reset:BYTES" (a 200
// JSON answer promising twice that many bytes whose connection is closed after BYTES), or
// "png:WxH" (a PNG of some 70 bytes whose header declares W x H pixels).
std::optional<Fault> parseFault(std::string_view text);
std::string faultText(const Fault& fault);

// True when `pattern` is `path` itself, or ends in '*' and `path` starts with what precedes it.
bool pathMatches(std::string_view pattern, std::string_view path);

// The faults currently set, shared by every server thread.
class FaultTable {
public:
    // False when the fault text is not understood (nothing is changed then).
    bool set(const std::string& path, std::string_view text);
    void clear();
    // The fault for a path: an exact entry wins, otherwise the longest matching prefix.
    std::optional<Fault> find(std::string_view path) const;
    nlohmann::json toJson() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault, std::less<>> faults_;
};

// Applies the fault set for the request's path, if any. Returns true when the response is
// complete and the route must not run; a delay returns false after waiting. A hang holds the
// request until the fault is lifted or the service stops, and then answers 503.
bool applyFault(const FaultTable& faults, const std::atomic_bool& stopping, const httplib::Request& req,
                httplib::Response& res);

} // namespace devservice
