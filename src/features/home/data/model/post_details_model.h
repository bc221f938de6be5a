#pragma once

// Everything the service tells about one title: display data, people, comments, related titles
// and the links of every quality, version, season and episode.

#include "core/json/json_fields.h"
#include "features/home/data/model/actor_model.h"
#include "features/home/data/model/index_model.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tavora::home {

// A taxonomy term (genre or article category).
struct Article {
    std::optional<qint64> term_id;
    std::optional<QString> name;

    static Article fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    bool operator==(const Article&) const = default;
};

// One comment; replies are comments too, nested to any depth.
struct Comment {
    std::optional<QString> id; // the service sends the comment id as a string
    std::optional<QString> avatar;
    std::optional<QString> author;
    std::optional<QString> content;
    std::optional<qint64> date; // seconds since 1970-01-01 UTC
    QList<Comment> children;

    static Comment fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    // Defaulted out of line: the type holds a list of itself.
    bool operator==(const Comment&) const;
};

// One quality offered by a version: its label on the ladder and its address.
struct DubQuality {
    QString key;   // "4k", "1080FullHd", ...
    QString label; // "4K", "1080 Full HD", ...
    QString link;
    bool operator==(const DubQuality&) const = default;
};

// The links of one language version of one episode, one address per quality key. An absent,
// null or empty address means the quality is not offered.
struct Dub {
    std::optional<QString> q360;        // "360"
    std::optional<QString> q480;        // "480"
    std::optional<QString> q720;        // "720"
    std::optional<QString> q1080;       // "1080"
    std::optional<QString> q4k;         // "4k"
    std::optional<QString> q1080FullHd; // "1080FullHd"

    static Dub fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    // The offered qualities, highest first: "4K", "1080 Full HD", "1080", "720", "480", "360".
    [[nodiscard]] QList<DubQuality> availableQualities() const;
    bool operator==(const Dub&) const = default;
};

// The offered qualities of a version that may be missing altogether (none then).
QList<DubQuality> availableQualities(const std::optional<Dub>& dub);

// One episode.
struct ListElement {
    std::optional<qint64> id;
    std::optional<bool> see;
    std::optional<QString> title;
    std::optional<QString> pic;
    std::optional<QString> content;
    std::optional<Dub> play;
    std::optional<Dub> sub;
    std::optional<Dub> dub;
    json::jsonio::Json dl_link_sub; // any JSON value, null when absent
    std::optional<QString> playonlinesub;

    static ListElement fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    bool operator==(const ListElement&) const = default;
};

// One season of a series.
struct LinkDownload {
    std::optional<QString> nameseason;
    std::optional<qint64> id;
    std::optional<bool> see;
    QList<ListElement> list;

    static LinkDownload fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    bool operator==(const LinkDownload&) const = default;
};

// One labelled link of a film.
struct MoviesDub {
    std::optional<QString> title;
    std::optional<QString> link;

    static MoviesDub fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    // The last space-separated word of the title, the player's label for the quality;
    // absent when the title is.
    [[nodiscard]] std::optional<QString> qualityLabel() const;
    bool operator==(const MoviesDub&) const = default;
};

// A film's links, in the service's order.
struct MovieLinkDownload {
    QList<MoviesDub> sub;
    QList<MoviesDub> dub;

    static MovieLinkDownload fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    bool operator==(const MovieLinkDownload&) const = default;
};

struct PostDetailsModel {
    std::optional<qint64> id;
    std::optional<QString> post_type;
    std::optional<QString> title;
    std::optional<QString> year;
    std::optional<qint64> visit;
    json::jsonio::Json price; // kept as sent (unlike Post.price)
    std::optional<QString> country_name;
    std::optional<qint64> average_likes;
    std::optional<QString> imdb_link;
    std::optional<QString> imdb_rate;
    std::optional<QString> excerpt;
    std::optional<QString> release_time;
    std::optional<QString> release_text;
    std::optional<QString> update_text;
    std::optional<QString> update_text_app;
    QList<Info> stars;
    std::optional<QString> movie_demo;
    std::optional<bool> dubble;
    std::optional<bool> subtitle;
    // Watching needs a subscription unless the service says "false" explicitly.
    bool is_vip = true;
    std::optional<QString> image;
    std::optional<QString> movie_ages;
    std::optional<QString> movie_logo;
    std::optional<QString> movie_bg;
    std::optional<QString> movie_mobile_bg;
    QList<QString> movie_gallery_list; // each element's text form
    std::optional<QString> content;
    std::optional<qint64> createdAt;
    std::optional<qint64> season;
    std::optional<qint64> episode;
    std::optional<bool> is_bookmark;
    json::jsonio::Json type_like;
    QList<Comment> comments;
    QList<LinkDownload> link_download; // a series' seasons; empty for a film
    QList<Article> articles;
    json::jsonio::JsonList tags;
    QList<Info> actors;
    QList<Info> directors;
    QList<Article> genres;
    QList<Post> collection;
    json::jsonio::JsonList special_category;
    json::jsonio::JsonList theme;
    json::jsonio::JsonList sorte_show_app;
    json::jsonio::JsonList type_show_sliders_app;
    json::jsonio::JsonList type_bundel_by_movies_series;
    json::jsonio::JsonList movie_introduction;
    json::jsonio::JsonList ads;
    QList<Post> related;
    // A film's links, read from "link_download" when the title is a film; never written.
    std::optional<MovieLinkDownload> movie_link_download;

    static PostDetailsModel fromJson(const json::jsonio::Json& j);
    [[nodiscard]] json::jsonio::Json toJson() const;
    bool operator==(const PostDetailsModel&) const = default;
};

} // namespace tavora::home

Q_DECLARE_METATYPE(tavora::home::PostDetailsModel)
