/*
 * Parses fault texts, keeps the faults by path and logs what the media port was asked. A text set
 * for a path goes through parseMediaFault into the table; an answer then looks it up with peek, or
 * with take when it should use up a turn. MediaLog hands out a shared byte counter for each
 * request, which the sender raises without the log's lock and which also identifies the entry.
 * Table and log each guard their own container with a mutex, since server threads use them at the
 * same time.
 */
#include "media_faults.h"

#include "faults.h"

#include <charconv>

namespace devservice {
namespace {

std::optional<long long> number(std::string_view text)
{
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" stops early, an empty text gives an error, and "-5"
    // parses but is refused for its sign.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<MediaFault> parseMediaFault(std::string_view text)
{
    if (text == "new-version")
        return MediaFault{MediaFault::Kind::NewVersion};
    if (text == "ignore-range")
        return MediaFault{MediaFault::Kind::IgnoreRange};
    MediaFault fault;
    if (text.substr(0, 4) == "cut:") {
        fault.kind = MediaFault::Kind::Cut;
        text.remove_prefix(4);
    } else if (text.substr(0, 6) == "stall:") {
        fault.kind = MediaFault::Kind::Stall;
        text.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    const auto colon = text.find(':');
    // Without a colon the position is npos and substr takes the whole rest. "cut:1000:2" gives
    // 1000 bytes and 2 turns.
    const auto bytes = number(text.substr(0, colon));
    if (!bytes)
        return std::nullopt;
    fault.bytes = *bytes;
    if (colon != std::string_view::npos) {
        // take would erase a counted stall on its last turn, and the waiting answer, which polls
        // peek, would then stop waiting at once.
        if (fault.kind == MediaFault::Kind::Stall)
            return std::nullopt; // a stall lasts until it is lifted
        const auto times = number(text.substr(colon + 1));
        // Zero is refused because take counts down only values above zero, so it would act like a
        // fault without a limit.
        if (!times || *times == 0)
            return std::nullopt;
        fault.times = static_cast<int>(*times);
    }
    return fault;
}

std::string mediaFaultText(const MediaFault& fault)
{
    // Writes the form that parseMediaFault reads. The count is the turns still left, so
    // "cut:1000:2" reads "cut:1000:1" after one answer.
    const auto counted = [&](std::string text) {
        text += std::to_string(fault.bytes);
        if (fault.times > 0)
            text += ":" + std::to_string(fault.times);
        return text;
    };
    switch (fault.kind) {
    case MediaFault::Kind::Cut:
        return counted("cut:");
    case MediaFault::Kind::Stall:
        return counted("stall:");
    case MediaFault::Kind::NewVersion:
        return "new-version";
    case MediaFault::Kind::IgnoreRange:
        return "ignore-range";
    }
    return {};
}

bool MediaFaultTable::set(const std::string& path, std::string_view text)
{
    const auto fault = parseMediaFault(text);
    if (path.empty() || path.front() != '/' || !fault)
        return false;
    std::lock_guard lock(mutex_);
    // Replaces an earlier fault for the same path, along with its remaining turns.
    faults_[path] = *fault;
    return true;
}

void MediaFaultTable::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::map<std::string, MediaFault, std::less<>>::iterator MediaFaultTable::findLocked(std::string_view path)
{
    if (const auto exact = faults_.find(path); exact != faults_.end())
        return exact;
    auto best = faults_.end();
    std::size_t bestLength = 0;
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (pathMatches(it->first, path) && it->first.size() >= bestLength) {
            best = it;
            bestLength = it->first.size();
        }
    }
    return best;
}

std::optional<MediaFault> MediaFaultTable::take(std::string_view path)
{
    std::lock_guard lock(mutex_);
    const auto found = findLocked(path);
    if (found == faults_.end())
        return std::nullopt;
    // Copied before the countdown, because the last turn erases the entry and must still return
    // its fault.
    const MediaFault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0)
        faults_.erase(found);
    return fault;
}

std::optional<MediaFault> MediaFaultTable::peek(std::string_view path) const
{
    std::lock_guard lock(mutex_);
    // findLocked is not const because take changes what it finds; here the entry is only copied.
    const auto found = const_cast<MediaFaultTable*>(this)->findLocked(path);
    if (found == faults_.end())
        return std::nullopt;
    return found->second;
}

nlohmann::json MediaFaultTable::toJson() const
{
    std::lock_guard lock(mutex_);
    auto list = nlohmann::json::array();
    for (const auto& [path, fault] : faults_)
        list.push_back({{"path", path}, {"fault", mediaFaultText(fault)}});
    return list;
}

std::shared_ptr<std::atomic<long long>> MediaLog::record(Entry entry)
{
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    return entries_.back().sent;
}

void MediaLog::setStatus(const std::shared_ptr<std::atomic<long long>>& sent, int status)
{
    std::lock_guard lock(mutex_);
    for (auto& entry : entries_) {
        // Compares the pointers, not the counts. If the log was cleared meanwhile nothing matches,
        // and the sender's own share keeps the counter valid.
        if (entry.sent == sent)
            entry.status = status;
    }
}

void MediaLog::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

nlohmann::json MediaLog::toJson() const
{
    std::lock_guard lock(mutex_);
    auto list = nlohmann::json::array();
    for (const auto& e : entries_)
        list.push_back({{"method", e.method},
                        {"path", e.path},
                        {"range", e.range},
                        {"ifRange", e.ifRange},
                        {"status", e.status},
                        {"sent", e.sent->load()}});
    return list;
}

} // namespace devservice
