#pragma once

#include <QVariant>

namespace tavora::routing {

// A page that takes the argument it was opened with. The router hands it over after the
// page's first frame, the way every page reads its route state.
class RouteArgumentReceiver {
public:
    virtual ~RouteArgumentReceiver() = default;
    virtual void setRouteArgument(const QVariant& argument) = 0;
};

} // namespace tavora::routing
