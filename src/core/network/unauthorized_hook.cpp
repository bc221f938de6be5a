/*
 * Keeps one process-wide callback for a refused token; notifying with none set does nothing, as
 * calling an empty std::function would throw.
 */
#include "core/network/unauthorized_hook.h"

namespace tavora::net {

namespace {
std::function<void()>& handler()
{
    static std::function<void()> stored;
    return stored;
}
} // namespace

void setUnauthorizedHandler(std::function<void()> value)
{
    handler() = std::move(value);
}

void notifyUnauthorized()
{
    if (handler())
        handler()();
}

} // namespace tavora::net
