#pragma once

// The curated answers: the three feeds, the daily pick, the update notice, the service's
// texts, the plans and the avatars.

#include "catalogue_json.h"

namespace devservice {

Json homeFeed(const RenderContext& ctx);
Json movieFeed(const RenderContext& ctx);
Json serialFeed(const RenderContext& ctx);
Json dailyPick(const RenderContext& ctx);
Json appUpdate(const RenderContext& ctx);
Json textPlan();
// Plans with and without a discount; `discount` and `price_pay` for the known codes.
Json plans();
// The discount a code gives on a plan; nothing for an unknown code or plan.
std::optional<Json> discountFor(long long planId, const std::string& code);
long long planPrice(long long planId);
Json avatars(const RenderContext& ctx);

} // namespace devservice
