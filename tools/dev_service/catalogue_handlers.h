/*
 * Declares the request handlers for the catalogue, the reads first and then the writes on a title.
 * Every handler has the same signature, so one function pointer type fits them all and a new
 * handler should keep to it. A handler returns nothing: status, headers and body go out through
 * the httplib::Response, and so do errors. The context and the request come in as const
 * references, so a handler cannot change them through its parameters.
 */
#pragma once

#include "service_state.h"

#include <httplib.h>

namespace devservice {

// The catalogue's reads.
void handleIndex(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleMovieFeed(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleSerialFeed(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleAppUpdate(const RequestContext&, const httplib::Request&, httplib::Response&);
// Paging, search, every filter, the four orders and the viewer's history (token).
void handleGetPosts(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleTaxonomy(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleDataActor(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleDataDirector(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleAllActors(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleDirectors(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleCollections(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleThemes(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleDailyPost(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleDataPost(const RequestContext&, const httplib::Request&, httplib::Response&);

// Writes on a title; each checks its body's field types and answers 400 naming the field.
void handleTrackVisit(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleSendComment(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleAddWatchList(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleSeeSeries(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleReport(const RequestContext&, const httplib::Request&, httplib::Response&);

} // namespace devservice
