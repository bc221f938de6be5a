#pragma once

#include "core/network/gateway_failure.h"

#include <QString>

#include <optional>

namespace tavora::net {

// The "message" text of a failure answer's body; nothing when the body has none (no answer,
// not an object, or "message" not a text).
std::optional<QString> failureMessage(const ServiceFailure& failure);

} // namespace tavora::net
