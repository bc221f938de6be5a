#pragma once

// The stand-in service's catalogue: films, series, people, terms, collections and the entries
// of the trailer, blog and video boxes, generated once from fixed word lists so that every run
// (and every test) sees the same ids, names and links.

#include <string>
#include <vector>

namespace devservice {

struct Term {
    long long id;
    std::string name; // Persian
    std::string nameEn;
    std::string picture; // file under /images/
    bool main = false;   // a main article category (is_main=1)
};

struct Person {
    long long id;
    std::string name;
    std::string nameEn;
    std::string picture; // file under /images/ (some are SVG)
    bool director = false;
    bool star = false; // listed by /list-all-actors
};

// Films ("movies"), series ("series") and the box entries ("trales_box", "bloger", "youtube").
struct Title {
    long long id;
    std::string postType;
    std::string title;
    std::string titleEn;
    int year = 2000;
    std::vector<long long> genres;
    long long country = 0;
    std::vector<long long> articles;
    std::vector<long long> themes;
    long long collection = 0; // 0: none
    std::vector<long long> actors;
    std::vector<long long> directors;
    std::string imdb; // "7.4"
    bool dubbed = false;
    bool subtitled = false;
    bool special = false;
    bool vip = true;
    long long visit = 0;
    long long likes = 0;
    long long createdAt = 0; // seconds since 1970
    std::string poster;      // file under /images/
    std::string backdrop;    // file under /images/
    int seasons = 0;         // series only
    int episodes = 0;        // episodes per season
    std::string excerpt;
    std::vector<long long> related;
};

struct Catalogue {
    std::vector<Term> genres;
    std::vector<Term> countries;
    std::vector<Term> articles; // main categories and the tutorials category
    std::vector<Term> themes;
    std::vector<Term> collections;
    std::vector<Person> people;
    std::vector<Title> titles;

    const Title* title(long long id) const;
    const Person* person(long long id) const;
    const Term* find(const std::vector<Term>& terms, long long id) const;
    std::vector<const Title*> ofType(const std::string& postType) const;
};

// Ids the tests and the page developers rely on.
inline constexpr long long kFirstFilmId = 1001;     // films 1001..1060
inline constexpr long long kFirstSeriesId = 2001;   // series 2001..2020
inline constexpr long long kFirstActorId = 5001;    // actors 5001..5024
inline constexpr long long kFirstDirectorId = 5101; // directors 5101..5108
inline constexpr long long kTutorialsCategory = 192267;
inline constexpr long long kDailyPickId = 1007;

const Catalogue& catalogue();

} // namespace devservice
