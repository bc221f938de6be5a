/*
 * Maps request paths to flat file names and reads those files afresh on each call, as raw text or
 * as parsed JSON.
 */
#include "fixtures.h"

#include "http_util.h"

#include <fstream>
#include <sstream>

namespace devservice {

std::string Fixtures::nameForPath(std::string_view path)
{
    constexpr std::string_view servicePrefix = "/wp-json/api/v1/";
    if (path.substr(0, servicePrefix.size()) == servicePrefix)
        path.remove_prefix(servicePrefix.size());
    // Leading slashes go first, or they would turn into leading underscores below.
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::string name(path);
    for (auto& c : name) {
        if (c == '/')
            c = '_';
    }
    return name + ".json";
}

std::optional<std::string> Fixtures::text(std::string_view fileName) const
{
    const auto file = fileInside(dir_, fileName);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // Set when the file could not be opened. An empty file still counts as present and gives empty
    // text.
    if (!in)
        return std::nullopt;
    return content.str();
}

std::optional<nlohmann::json> Fixtures::json(std::string_view fileName) const
{
    const auto content = text(fileName);
    if (!content)
        return std::nullopt;
    // With exceptions off, a syntax error yields a discarded value instead of throwing.
    auto parsed = nlohmann::json::parse(*content, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

} // namespace devservice
