#pragma once

// The catalogue's records as the service answers them. Picture addresses point at the host the
// request was sent to ("https://<host>/images/..."), video addresses at the plain media port.

#include "account_store.h"
#include "catalogue_data.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devservice {

struct RenderContext {
    std::string images; // "https://<host>/images/"
    std::string media;  // "http://127.0.0.1:<media port>/"
};

RenderContext renderContext(const httplib::Request& req, int mediaPort);

using Json = nlohmann::ordered_json;

// One list item (films, series, box entries) as the lists and feeds carry it.
Json postItem(const Title& title, const RenderContext& ctx);
Json personItem(const Person& person, const RenderContext& ctx);
Json collectionItem(const Term& collection, const RenderContext& ctx);
Json themeItem(const Term& theme, const RenderContext& ctx);
// A taxonomy term in the filter and category lists; `count` is the number of titles in it.
Json termItem(const Term& term, long long count, const RenderContext& ctx);
// A term inside a feed section.
Json sectionTerm(const Term& term, const RenderContext& ctx);

// The whole record of a title, marked for `user` when one is signed in.
Json titleDetails(const Title& title, const RenderContext& ctx, const User* user,
                  const std::vector<StoredComment>& comments);
// A person page: as an actor the name is left out for a director (the client then asks for
// the director).
Json personAnswer(const Person& person, bool asDirector, const RenderContext& ctx);

// Titles in a term of the given taxonomy ("genres", "countries", "articles").
long long titlesIn(const std::string& taxonomy, long long termId);

} // namespace devservice
