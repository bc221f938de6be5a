/*
 * Reads numbers, paths and JSON fields out of requests for the handlers, and writes their common
 * answers. The readers return an empty optional on bad input; those that take a response have by
 * then filled it with a 400, so the caller just returns. The query and path readers leave the
 * answer to the caller.
 */
#include "request_helpers.h"

#include "http_util.h"

#include <charconv>

namespace devservice {
namespace {

// The whole text must be one number: "10a", "" and values too large for long long give nothing.
std::optional<long long> parseNumber(std::string_view text)
{
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

RenderContext contextOf(const RequestContext& ctx, const httplib::Request& req)
{
    // The port is read per request, since it is an atomic that holds the port actually bound.
    return renderContext(req, ctx.state.mediaPort.load());
}

std::optional<long long> queryNumber(const httplib::Request& req, const std::string& key, long long fallback)
{
    // Only an absent key gives the fallback; "page=" is present but empty, so it gives nothing.
    if (!req.has_param(key))
        return fallback;
    return parseNumber(req.get_param_value(key));
}

std::optional<long long> pathId(const httplib::Request& req, const std::string& prefix)
{
    if (req.path.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return parseNumber(std::string_view(req.path).substr(prefix.size()));
}

std::optional<nlohmann::json> objectBody(const httplib::Request& req, httplib::Response& res)
{
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested below.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        setMessage(res, 400, "بدنه درخواست باید یک شیء JSON باشد");
        return std::nullopt;
    }
    return body;
}

std::optional<long long> intField(const nlohmann::json& body, const char* key, httplib::Response& res)
{
    const auto it = body.find(key);
    // A JSON 5 passes; 5.0 and "5" are refused.
    if (it == body.end() || !it->is_number_integer()) {
        setMessage(res, 400, std::string("فیلد ") + key + " باید عدد صحیح باشد");
        return std::nullopt;
    }
    return it->get<long long>();
}

std::optional<std::string> textField(const nlohmann::json& body, const char* key, httplib::Response& res)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        setMessage(res, 400, std::string("فیلد ") + key + " باید متن باشد");
        return std::nullopt;
    }
    return it->get<std::string>();
}

void refuseUnsigned(httplib::Response& res)
{
    setMessage(res, 401, "ابتدا وارد حساب کاربری خود شوید");
}

void setOrderedJson(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

Json pageOf(const Json& all, long long page, long long perPage)
{
    Json out = Json::array();
    if (page < 1 || perPage < 1)
        return out;
    // Page 3 of 10 starts at index 20; with 25 elements it holds 20 to 24, and page 4 is empty.
    const auto first = std::size_t((page - 1) * perPage);
    for (std::size_t i = first; i < all.size() && i < first + std::size_t(perPage); ++i)
        out.push_back(all[i]);
    return out;
}

} // namespace devservice
