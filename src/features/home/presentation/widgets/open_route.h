#pragma once

#include "features/home/data/rules/section_routes.h"

namespace tavora::home {

// Opens the route (pushes it without waiting for its result).
void openRoute(const RouteCall& call);

} // namespace tavora::home
