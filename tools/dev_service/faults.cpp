/*
 * Turns short fault texts into bad HTTP answers for chosen paths. A text is parsed into a Fault
 * and stored in a mutex-guarded table under its path or prefix; applyFault then looks up the
 * request path and either lets the route run or fills the response itself. The table hands out
 * copies, so a request keeps working on its own Fault while other threads change the entries. A
 * new kind needs a branch in parseFault, faultText and applyFault together.
 */
#include "faults.h"

#include "fault_answers.h"
#include "http_util.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace devservice {
namespace {

// Reads a whole non-negative int after `prefix`, or gives nothing. std::from_chars stops at the
// first character it cannot use, so the end pointer is checked: "delay:250" gives 250, but
// "delay:250ms" and "delay:" give nothing. It also accepts a minus sign, hence the test for values
// below zero.
std::optional<int> numberAfter(std::string_view text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const auto digits = text.substr(prefix.size());
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

// "huge:N" and "huge-chunked:N".
std::optional<Fault> parseHugeFault(std::string_view text)
{
    if (auto size = numberAfter(text, "huge:"))
        return Fault{Fault::Kind::Huge, *size, {}};
    if (auto size = numberAfter(text, "huge-chunked:"))
        return Fault{Fault::Kind::Huge, *size, "chunked"};
    return std::nullopt;
}

// Streams a JSON array of `size` bytes ("[0,0,...,0]", a space before the ']' when the
// size is even) as it is read, so a client that stops
// reading ends the transfer.
void serveHuge(httplib::Response& res, std::size_t size, bool chunked)
{
    // Two bytes is the shortest array, "[]". Without this floor a size of 0 would make `size - 1`
    // wrap round, and 1 would give a lone '['.
    size = std::max<std::size_t>(size, 2);
    res.status = 200;
    // The byte at `offset` of "[" + "0,0,...,0" + "]".
    auto write = [size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::string piece;
        piece.reserve(length);
        // Each byte follows from its position alone, so a piece can start at any offset with no
        // state kept between calls. Size 5 gives "[0,0]"; size 6 gives "[0,0 ]", where position 4
        // would be a comma but gets the space.
        for (std::size_t at = offset; at < offset + length && at < size; ++at) {
            if (at == 0)
                piece += '[';
            else if (at == size - 1)
                piece += ']';
            else if (at % 2 == 1)
                piece += '0';
            else
                piece += (at == size - 2) ? ' ' : ','; // never a comma before the ']'
        }
        return sink.write(piece.data(), piece.size());
    };
    static constexpr std::size_t chunk = 64 * 1024;
    if (!chunked) {
        res.set_content_provider(size, "application/json",
                                 [write](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     return write(offset, std::min(length, chunk), sink);
                                 });
        return;
    }
    // Sent as plain bytes: the server library would compress a JSON stream, and a client must
    // meet the full size on the wire.
    res.set_chunked_content_provider("application/octet-stream",
                                     [write, size](std::size_t offset, httplib::DataSink& sink) {
                                         // With no length announced, the provider itself must say
                                         // where the body ends: done() closes the chunked stream,
                                         // and true reports that nothing failed.
                                         if (offset >= size) {
                                             sink.done();
                                             return true;
                                         }
                                         return write(offset, std::min(chunk, size - offset), sink);
                                     });
}

} // namespace

std::optional<Fault> parseFault(std::string_view text)
{
    if (text == "hang")
        return Fault{Fault::Kind::Hang, 0, {}};
    if (text == "html")
        return Fault{Fault::Kind::Html, 0, {}};
    if (auto code = numberAfter(text, "html:"); code && *code >= 100 && *code <= 599)
        return Fault{Fault::Kind::Html, *code, {}};
    if (auto bytes = numberAfter(text, "reset:"))
        return Fault{Fault::Kind::Reset, *bytes, {}};
    if (auto png = parsePngSize(text))
        return Fault{Fault::Kind::Png, png->first, std::to_string(png->second)};
    if (text == "empty")
        return Fault{Fault::Kind::Empty, 0, {}};
    if (auto huge = parseHugeFault(text))
        return huge;
    if (auto code = numberAfter(text, "status:"); code && *code >= 100 && *code <= 599)
        return Fault{Fault::Kind::Status, *code, {}};
    if (auto ms = numberAfter(text, "delay:"))
        return Fault{Fault::Kind::Delay, *ms};
    if (text.substr(0, 7) == "answer:") {
        // Only the first colon after the prefix splits, since the JSON has colons of its own. In
        // "answer:201:{"a":1}" it is at index 10, leaving "answer:201" for numberAfter. With no
        // second colon the body is empty, which is not valid JSON, so the text is refused.
        const auto colon = text.find(':', 7);
        const auto body = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        auto code = numberAfter(text.substr(0, colon), "answer:");
        if (code && *code >= 100 && *code <= 599 && nlohmann::json::accept(body))
            return Fault{Fault::Kind::Answer, *code, std::string(body)};
    }
    // "json:BODY" is short for "answer:200:BODY".
    if (text.substr(0, 5) == "json:" && nlohmann::json::accept(text.substr(5)))
        return Fault{Fault::Kind::Answer, 200, std::string(text.substr(5))};
    return std::nullopt;
}

// Writes a Fault in the form parseFault reads. The shorthand is not remembered: "json:[]" comes
// back as "answer:200:[]".
std::string faultText(const Fault& fault)
{
    switch (fault.kind) {
    case Fault::Kind::Status:
        return "status:" + std::to_string(fault.value);
    case Fault::Kind::Delay:
        return "delay:" + std::to_string(fault.value);
    case Fault::Kind::Hang:
        return "hang";
    case Fault::Kind::Html:
        return fault.value ? "html:" + std::to_string(fault.value) : "html";
    case Fault::Kind::Reset:
        return "reset:" + std::to_string(fault.value);
    case Fault::Kind::Png:
        return "png:" + std::to_string(fault.value) + "x" + fault.body;
    case Fault::Kind::Empty:
        return "empty";
    case Fault::Kind::Answer:
        return "answer:" + std::to_string(fault.value) + ":" + fault.body;
    case Fault::Kind::Huge:
        return (fault.body == "chunked" ? "huge-chunked:" : "huge:") + std::to_string(fault.value);
    }
    return {};
}

bool pathMatches(std::string_view pattern, std::string_view path)
{
    if (!pattern.empty() && pattern.back() == '*') {
        pattern.remove_suffix(1);
        return path.substr(0, pattern.size()) == pattern;
    }
    return pattern == path;
}

bool FaultTable::set(const std::string& path, std::string_view text)
{
    // Parsed before the lock is taken, so checking a long JSON body does not hold up requests
    // looking for their fault.
    const auto fault = parseFault(text);
    if (!fault || path.empty())
        return false;
    std::lock_guard lock(mutex_);
    faults_[path] = *fault;
    return true;
}

void FaultTable::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Returns a copy made under the lock, so the caller can sleep or stream without holding the mutex
// or a reference that clear() would invalidate.
std::optional<Fault> FaultTable::find(std::string_view path) const
{
    std::lock_guard lock(mutex_);
    if (const auto exact = faults_.find(path); exact != faults_.end())
        return exact->second;
    std::optional<Fault> best;
    std::size_t bestLength = 0;
    for (const auto& [pattern, fault] : faults_) {
        if (pathMatches(pattern, path) && pattern.size() >= bestLength) {
            best = fault;
            bestLength = pattern.size();
        }
    }
    return best;
}

nlohmann::json FaultTable::toJson() const
{
    std::lock_guard lock(mutex_);
    auto list = nlohmann::json::array();
    for (const auto& [path, fault] : faults_)
        list.push_back({{"path", path}, {"fault", faultText(fault)}});
    return list;
}

bool applyFault(const FaultTable& faults, const std::atomic_bool& stopping, const httplib::Request& req,
                httplib::Response& res)
{
    const auto fault = faults.find(req.path);
    if (!fault)
        return false;
    using namespace std::chrono_literals;
    switch (fault->kind) {
    case Fault::Kind::Delay:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->value));
        return false;
    case Fault::Kind::Status:
        setJson(res, fault->value, {{"message", "fault: status " + std::to_string(fault->value)}});
        return true;
    case Fault::Kind::Reset:
        serveCutAnswer(res, static_cast<std::size_t>(fault->value));
        return true;
    case Fault::Kind::Png:
        res.status = 200;
        res.set_content(declaredOnlyPng(static_cast<std::uint32_t>(fault->value),
                                        static_cast<std::uint32_t>(std::stoul(fault->body))),
                        "image/png");
        return true;
    case Fault::Kind::Html:
        res.status = fault->value ? fault->value : 200;
        res.set_content("<!DOCTYPE html><html><head><title>Sign in</title></head>"
                        "<body><p>Please sign in.</p></body></html>",
                        "text/html; charset=utf-8");
        return true;
    case Fault::Kind::Empty:
        res.status = 200;
        res.set_content("", "application/json");
        return true;
    case Fault::Kind::Answer:
        res.status = fault->value;
        res.set_content(fault->body, "application/json; charset=utf-8");
        return true;
    case Fault::Kind::Huge:
        serveHuge(res, static_cast<std::size_t>(fault->value), fault->body == "chunked");
        return true;
    // Looks the fault up afresh every 50 ms and compares by value, so clearing it or putting a
    // different fault on the path ends the wait, while setting "hang" again does not. The waiting
    // request then gets 503 even if a new fault is in place; that one applies to later requests.
    case Fault::Kind::Hang:
        // The worker thread keeps the connection open without writing a byte.
        while (!stopping && faults.find(req.path) == fault)
            std::this_thread::sleep_for(50ms);
        setJson(res, 503, {{"message", "fault lifted"}});
        return true;
    }
    return false;
}

} // namespace devservice
