#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devservice {

// A way for the media port to misbehave while it sends a file, chosen by tests for a path:
//   "cut:N"         close the connection after N bytes of the body
//   "stall:N"       send N bytes of the body, then nothing until the fault is lifted
//   "new-version"   the file is a new version: another ETag and Last-Modified
//   "ignore-range"  answer 200 with the whole file whatever Range asks for
// "cut:N:T" applies to the next T answers only.
struct MediaFault {
    enum class Kind { Cut, Stall, NewVersion, IgnoreRange };
    Kind kind = Kind::Cut;
    long long bytes = 0;
    int times = -1; // -1: every answer

    bool operator==(const MediaFault&) const = default;
};

std::optional<MediaFault> parseMediaFault(std::string_view text);
std::string mediaFaultText(const MediaFault& fault);

class MediaFaultTable {
public:
    bool set(const std::string& path, std::string_view text);
    void clear();
    // The fault for a path (exact, else the longest matching "prefix*"). An answer that
    // takes a counted fault uses one of its turns.
    std::optional<MediaFault> take(std::string_view path);
    std::optional<MediaFault> peek(std::string_view path) const;
    nlohmann::json toJson() const;

private:
    std::map<std::string, MediaFault, std::less<>>::iterator findLocked(std::string_view path);
    mutable std::mutex mutex_;
    std::map<std::string, MediaFault, std::less<>> faults_;
};

// What the media port was asked and what it sent, for tests to read back.
class MediaLog {
public:
    struct Entry {
        std::string method, path, range, ifRange;
        int status = 0;
        std::shared_ptr<std::atomic<long long>> sent = std::make_shared<std::atomic<long long>>(0);
    };
    // The entry's byte counter, which the body's writer adds to.
    std::shared_ptr<std::atomic<long long>> record(Entry entry);
    void setStatus(const std::shared_ptr<std::atomic<long long>>& sent, int status);
    void clear();
    // [{method, path, range, ifRange, status, sent}]
    nlohmann::json toJson() const;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace devservice
