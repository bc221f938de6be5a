#pragma once

// The catalogue's list records: a feed section (IndexModel), one item of any list (Post) and a
// taxonomy term shown inside a section (Terms).

#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace tavora::home {

// One item of any list: a film, a series, a trailer, a person, a collection, a theme, a blog
// or video entry.
struct Post {
    std::optional<qint64> id;
    std::optional<QString> post_type;
    std::optional<QString> name;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QString> year;
    std::optional<qint64> visit;
    std::optional<qint64> count; // read, never written
    std::optional<bool> dubble;
    std::optional<bool> subtitle;
    std::optional<qint64> average_likes;
    std::optional<QString> country_name;
    std::optional<QString> genres_name; // read, never written; names separated by ","
    std::optional<QString> imdb_link;
    std::optional<QString> imdb_rate;
    std::optional<QString> image;
    std::optional<QString> image_collection;
    std::optional<QString> movie_bg;
    std::optional<QString> movie_demo;
    std::optional<QString> update_text_app;
    std::optional<QString> link_traler;
    std::optional<QString> _video_url;
    std::optional<QString> youtube_link;
    // The service sends the price as a number or as a string; it is kept as text.
    std::optional<QString> price;
    std::optional<qint64> createdAt;
    std::optional<qint64> season;
    std::optional<qint64> episode;
    QList<Post> related;

    static Post fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // Defaulted out of line: the type holds a list of itself.
    bool operator==(const Post&) const;
};

// One taxonomy term inside a section (a category tile).
struct Terms {
    std::optional<qint64> term_id;
    std::optional<QString> name;
    std::optional<QString> name_en;
    std::optional<QString> description;
    std::optional<qint64> count;
    std::optional<QString> term_image;

    static Terms fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const Terms&) const = default;
};

// One section of a feed (the home, movies and series pages).
struct IndexModel {
    std::optional<QString> sort;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> type_slider;
    std::optional<QString> color;
    std::optional<QString> taxonomy;
    std::optional<QString> taxonomy_id;
    QList<Post> posts;
    QList<Terms> terms;

    static IndexModel fromJson(const nlohmann::ordered_json& j);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    bool operator==(const IndexModel&) const = default;
};

} // namespace tavora::home

Q_DECLARE_METATYPE(tavora::home::Post)
Q_DECLARE_METATYPE(tavora::home::Terms)
Q_DECLARE_METATYPE(tavora::home::IndexModel)
