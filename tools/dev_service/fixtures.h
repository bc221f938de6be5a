#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace devservice {

// The JSON fixtures folder. Files are read on every request, so a fixture edited while the
// service runs is served at once.
class Fixtures {
public:
    explicit Fixtures(std::filesystem::path dir)
        : dir_(std::move(dir))
    {
    }

    // The fixture file name for a request path: the service prefix "/wp-json/api/v1/" is
    // dropped, the remaining slashes become '_' and ".json" is appended:
    // "/wp-json/api/v1/p/windows/app-update" -> "p_windows_app-update.json".
    static std::string nameForPath(std::string_view path);

    // The raw text of a fixture file ("home.json"), or nothing when absent.
    std::optional<std::string> text(std::string_view fileName) const;
    // The parsed fixture, or nothing when absent or not valid JSON.
    std::optional<nlohmann::json> json(std::string_view fileName) const;

private:
    std::filesystem::path dir_;
};

} // namespace devservice
