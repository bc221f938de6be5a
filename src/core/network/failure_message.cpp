/*
 * Picks the "message" text out of a failure's body; a number or null under that key counts as no
 * message and is not converted.
 */
#include "core/network/failure_message.h"

namespace tavora::net {

std::optional<QString> failureMessage(const ServiceFailure& failure)
{
    const auto& body = failure.body();
    if (!body.is_object())
        return std::nullopt;
    const auto it = body.find("message");
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace tavora::net
