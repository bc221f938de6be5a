// The catalogue records: which key wins, what is refused, what is defaulted, and the
// conversions between records through their JSON form.

#include "record_registry.h"

#include <QVariant>
#include <QtTest>

using namespace tavora::home;
using namespace tavora::json;

using namespace records_test;

// Checks the decoding rules of the list, term, section, filter and daily records, and what
// survives when one record is turned into another. Most tests parse a small JSON text, decode it
// with fromJson, and compare either the fields or the JSON that toJson writes. The table-driven
// tests take their rows from the _data slot of the same name. Conversions between records go
// through JSON, so a field reaches the target only if the source writes it under a key the target
// reads. Fields left out of toJson are lost on that way, and some tests pin exactly that.
class CatalogueRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyPrecedence_data();
    void keyPrecedence();
    void wrongTypesFailTheWholeDecoding_data();
    void wrongTypesFailTheWholeDecoding();
    void priceKeepsItsTextForm_data();
    void priceKeepsItsTextForm();
    void directorSection_data();
    void directorSection();
    void postDropsCountAndGenreNamesOnTheWayThroughJson();
    void dailyPickWithoutDateHasEmptyText();
    void filterItemIsNeverSelectedByJson();
    void postBecomesDetailsRecord();
    void filterItemBecomesTerm();
    void recordsTravelInVariants();
};

void CatalogueRecordsTest::keyPrecedence_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("expected");

    // The losing key stands first in the input, so the result shows that the key's name decides
    // and not its position.
    QTest::newRow("post prefers id") << "Post" << QByteArray(R"({"term_id":5,"id":9})") << "id" << QByteArray("9");
    // A null counts as missing here: id is skipped and term_id supplies 7.
    QTest::newRow("post id null falls to term_id")
        << "Post" << QByteArray(R"({"id":null,"term_id":7})") << "id" << QByteArray("7");
    QTest::newRow("post id absent falls to term_id")
        << "Post" << QByteArray(R"({"term_id":7})") << "id" << QByteArray("7");
    // Keys are case sensitive. The upper-case ID is not a third source for the id, which stays
    // empty and is written as null.
    QTest::newRow("post without either id") << "Post" << QByteArray(R"({"ID":7})") << "id" << QByteArray("null");
    // The order is the reverse of Post's: the same input gives 9 there and 5 here.
    QTest::newRow("terms prefers term_id")
        << "Terms" << QByteArray(R"({"term_id":5,"id":9})") << "term_id" << QByteArray("5");
    QTest::newRow("terms term_id null falls to id")
        << "Terms" << QByteArray(R"({"term_id":null,"id":9})") << "term_id" << QByteArray("9");
    // The value read from profile is written under image, so the fallback key does not survive a
    // trip through JSON.
    QTest::newRow("post image null falls to profile")
        << "Post" << QByteArray(R"({"image":null,"profile":"p.jpg"})") << "image" << QByteArray(R"("p.jpg")");
    QTest::newRow("post prefers image") << "Post" << QByteArray(R"({"profile":"p.jpg","image":"i.jpg"})") << "image"
                                        << QByteArray(R"("i.jpg")");
    QTest::newRow("info prefers profile")
        << "Info" << QByteArray(R"({"image":"i.jpg","profile":"p.jpg"})") << "profile" << QByteArray(R"("p.jpg")");
    QTest::newRow("info falls to image") << "Info" << QByteArray(R"({"image":"i.jpg"})") << "profile"
                                         << QByteArray(R"("i.jpg")");
    QTest::newRow("terms title alone") << "Terms" << QByteArray(R"({"title":"اکشن"})") << "name"
                                       << QByteArray(R"("اکشن")");
    QTest::newRow("terms prefers name") << "Terms" << QByteArray(R"({"title":"t","name":"n"})") << "name"
                                        << QByteArray(R"("n")");
    QTest::newRow("terms image alone") << "Terms" << QByteArray(R"({"image":"i.png"})") << "term_image"
                                       << QByteArray(R"("i.png")");
    QTest::newRow("terms prefers term_image") << "Terms" << QByteArray(R"({"image":"i.png","term_image":"t.png"})")
                                              << "term_image" << QByteArray(R"("t.png")");
    // This record has no fallback keys, so an id that Terms would accept leaves term_id empty.
    QTest::newRow("filter item reads only term_id")
        << "FilterItemModel" << QByteArray(R"({"id":9})") << "term_id" << QByteArray("null");
    QTest::newRow("filter item reads only term_image")
        << "FilterItemModel" << QByteArray(R"({"image":"i.png"})") << "term_image" << QByteArray("null");
    QTest::newRow("daily pick reads only id")
        << "DailyPostModel" << QByteArray(R"({"term_id":3})") << "id" << QByteArray("null");
}

void CatalogueRecordsTest::keyPrecedence()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(QString, key);
    QFETCH(QByteArray, expected);
    const Json written = decodeAndWrite(record, parse(input));
    // The expected text is parsed and dumped again so that both sides have the same formatting.
    // The expected null means the key is written with a null value, as at() throws for a missing
    // key.
    QCOMPARE(dumped(written.at(key.toStdString())), dumped(parse(expected)));
}

void CatalogueRecordsTest::wrongTypesFailTheWholeDecoding_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("named");

    // The title is fine, yet the one bad count refuses the whole record; no partly filled Post is
    // returned.
    QTest::newRow("integer as string") << "Post" << QByteArray(R"({"title":"ok","visit":"12"})") << "\"visit\"";
    QTest::newRow("id as string") << "Post" << QByteArray(R"({"id":"9"})") << "\"id\"";
    // A fraction is refused rather than cut to 9.
    QTest::newRow("fractional integer") << "Post" << QByteArray(R"({"id":9.5})") << "\"id\"";
    // This number is 2^64 - 1, above the signed 64-bit maximum of 9223372036854775807. A plain
    // cast would turn it into -1, so the range must be checked before converting.
    QTest::newRow("integer beyond 64 bits") << "Post" << QByteArray(R"({"id":18446744073709551615})") << "\"id\"";
    // Once id is null the choice falls on term_id, and its text value is then an error. The
    // message must name the key actually read, and the quoted "id" would not match inside
    // "term_id".
    QTest::newRow("chosen fallback is checked")
        << "Post" << QByteArray(R"({"id":null,"term_id":"7"})") << "\"term_id\"";
    QTest::newRow("text as number") << "Post" << QByteArray(R"({"year":2021})") << "\"year\"";
    QTest::newRow("flag as string") << "Post" << QByteArray(R"({"dubble":"true"})") << "\"dubble\"";
    QTest::newRow("flag as number") << "Post" << QByteArray(R"({"subtitle":1})") << "\"subtitle\"";
    // A single object is not taken as a list of one.
    QTest::newRow("list as object") << "Post" << QByteArray(R"({"related":{"id":1}})") << "\"related\"";
    QTest::newRow("list of non-objects") << "Post" << QByteArray(R"({"related":[1,2]})") << "\"related\"";
    // The first post is valid, but the error in the second one passes up through the list and
    // fails the whole section. It names the inner key, not posts.
    QTest::newRow("nested item") << "IndexModel" << QByteArray(R"({"posts":[{"id":1},{"visit":"3"}]})") << "\"visit\"";
    QTest::newRow("terms count as string") << "Terms" << QByteArray(R"({"count":"3"})") << "\"count\"";
    QTest::newRow("terms list as string") << "IndexModel" << QByteArray(R"({"terms":"none"})") << "\"terms\"";
    QTest::newRow("info as list") << "ActorModel" << QByteArray(R"({"info":[]})") << "\"info\"";
    QTest::newRow("daily flag as string")
        << "DailyPostModel" << QByteArray(R"({"daily_post":"true"})") << "\"daily_post\"";
    QTest::newRow("daily date as number")
        << "DailyPostModel" << QByteArray(R"({"created_at":1700000000})") << "\"created_at\"";
    // There is no key to blame when the root itself is a list, so the message is expected to name
    // the record instead.
    QTest::newRow("not an object") << "Post" << QByteArray(R"([{"id":1}])") << "Post";
}

void CatalogueRecordsTest::wrongTypesFailTheWholeDecoding()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(QString, named);
    try {
        decodeAndWrite(record, parse(input));
        // Reached only when no exception was thrown, which means a wrong type was accepted.
        QFAIL("decoding succeeded");
    } catch (const DecodeError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(named), e.what());
    }
}

void CatalogueRecordsTest::priceKeepsItsTextForm_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    // Unlike year, which refuses a number, price accepts numbers, text and flags and keeps each as
    // text: 15000 and "15000" both end up as "15000".
    QTest::newRow("number") << QByteArray(R"({"price":15000})") << QByteArray(R"("15000")");
    QTest::newRow("string") << QByteArray(R"({"price":"15000"})") << QByteArray(R"("15000")");
    QTest::newRow("fraction") << QByteArray(R"({"price":12.5})") << QByteArray(R"("12.5")");
    QTest::newRow("flag") << QByteArray(R"({"price":false})") << QByteArray(R"("false")");
    // Null stays empty and is written as null; it must not become the text "null" the way false
    // becomes "false".
    QTest::newRow("null") << QByteArray(R"({"price":null})") << QByteArray("null");
    QTest::newRow("absent") << QByteArray(R"({})") << QByteArray("null");
}

void CatalogueRecordsTest::priceKeepsItsTextForm()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(dumped(Post::fromJson(parse(input)).toJson().at("price")), dumped(parse(expected)));
}

void CatalogueRecordsTest::directorSection_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<qint64>>("ids"); // the ids of the decoded posts
    QTest::addColumn<bool>("fails");
    using Ids = QList<qint64>;

    QTest::newRow("people under director")
        << QByteArray(R"({"type":"director","director":[{"id":1},{"id":2}]})") << Ids{1, 2} << false;
    // A null posts counts as missing, so the people under director are used.
    QTest::newRow("posts null") << QByteArray(R"({"type":"director","posts":null,"director":[{"id":3}]})") << Ids{3}
                                << false;
    QTest::newRow("posts win when present")
        << QByteArray(R"({"type":"director","posts":[{"id":4}],"director":[{"id":5}]})") << Ids{4} << false;
    // An empty list is present and therefore wins: the section stays empty and the person with id
    // 5 is ignored. Only a missing or null posts leads to director.
    QTest::newRow("empty posts still win")
        << QByteArray(R"({"type":"director","posts":[],"director":[{"id":5}]})") << Ids{} << false;
    // With another type the director key is not read, and missing posts simply give an empty list
    // instead of an error.
    QTest::newRow("other type ignores director")
        << QByteArray(R"({"type":"category","director":[{"id":6}]})") << Ids{} << false;
    // For this type one of the two lists has to be there; with neither, decoding throws. The ids
    // column is not looked at in the failing rows.
    QTest::newRow("director without people") << QByteArray(R"({"type":"director"})") << Ids{} << true;
    QTest::newRow("director with null people") << QByteArray(R"({"type":"director","director":null})") << Ids{} << true;
}

void CatalogueRecordsTest::directorSection()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<qint64>, ids);
    QFETCH(bool, fails);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(DecodeError, IndexModel::fromJson(parse(input)));
        return;
    }
    const IndexModel section = IndexModel::fromJson(parse(input));
    QList<qint64> got;
    // A post without an id would show up as -1 and fail the comparison instead of going unnoticed.
    for (const Post& p : section.posts)
        got.append(p.id.value_or(-1));
    QCOMPARE(got, ids);
    // After a copy through JSON the people stand under "posts".
    const Json written = section.toJson();
    QVERIFY(!written.contains("director"));
    // Reading back works because posts takes precedence. In the empty row the list must be written
    // as [], since a null or missing posts would send the decoder to the director key, which is no
    // longer there, and make it throw.
    QCOMPARE(IndexModel::fromJson(written), section);
}

void CatalogueRecordsTest::postDropsCountAndGenreNamesOnTheWayThroughJson()
{
    // Both fields are read from JSON but not written, so a Post that passes through JSON comes
    // back without them.
    const Post p = Post::fromJson(parse(R"({"id":1,"count":12,"genres_name":"درام,اکشن","title":"t"})"));
    QCOMPARE(p.count, std::optional<qint64>(12));
    QCOMPARE(p.genres_name, std::optional<QString>(QStringLiteral("درام,اکشن")));
    const Json written = p.toJson();
    // The exact number of written keys. Adding a key to Post::toJson or removing one has to be
    // matched here.
    QCOMPARE(written.size(), std::size_t(26));
    QVERIFY(!written.contains("count"));
    QVERIFY(!written.contains("genres_name"));
    // Clearing the two unwritten fields on a copy lets one comparison cover the remaining fields
    // as well.
    Post expected = p;
    expected.count.reset();
    expected.genres_name.reset();
    QCOMPARE(Post::fromJson(written), expected);
}

void CatalogueRecordsTest::dailyPickWithoutDateHasEmptyText()
{
    // A missing date and a null one both become an empty text, written back as "" and not as null,
    // unlike the optional fields of Post.
    for (const char* input : {R"({"id":1})", R"({"id":1,"created_at":null})"}) {
        const DailyPostModel d = DailyPostModel::fromJson(parse(input));
        QVERIFY(d.created_at.isEmpty());
        QCOMPARE(dumped(d.toJson().at("created_at")), QStringLiteral("\"\""));
    }
}

void CatalogueRecordsTest::filterItemIsNeverSelectedByJson()
{
    // The selection is kept out of JSON in both directions: it is ignored when read, and the
    // ticked copy below does not write it. Code that copies an item through JSON has to carry the
    // flag over itself.
    const FilterItemModel item = FilterItemModel::fromJson(parse(R"({"term_id":3,"isSelected":true})"));
    QVERIFY(!item.isSelected);
    FilterItemModel ticked = item;
    ticked.isSelected = true;
    QVERIFY(!ticked.toJson().contains("isSelected"));
}

void CatalogueRecordsTest::postBecomesDetailsRecord()
{
    const Post film = Post::fromJson(canonicalRecords().at("Post"));
    // This works only while both records use the same key names and the types Post writes pass the
    // stricter checks of the details record. Renaming a key on one side shows up in the
    // comparisons below.
    const PostDetailsModel details = PostDetailsModel::fromJson(film.toJson());
    QCOMPARE(details.id, film.id);
    QCOMPARE(details.post_type, film.post_type);
    QCOMPARE(details.title, film.title);
    QCOMPARE(details.year, film.year);
    QCOMPARE(details.visit, film.visit);
    QCOMPARE(details.dubble, film.dubble);
    QCOMPARE(details.subtitle, film.subtitle);
    QCOMPARE(details.average_likes, film.average_likes);
    QCOMPARE(details.country_name, film.country_name);
    QCOMPARE(details.imdb_rate, film.imdb_rate);
    QCOMPARE(details.image, film.image);
    QCOMPARE(details.movie_bg, film.movie_bg);
    QCOMPARE(details.movie_demo, film.movie_demo);
    QCOMPARE(details.content, film.content);
    QCOMPARE(details.createdAt, film.createdAt);
    QCOMPARE(details.season, film.season);
    QCOMPARE(details.episode, film.episode);
    QCOMPARE(details.related, film.related);
    // The item's price is already text; keys the item lacks take their defaults.
    QCOMPARE(dumped(details.price), QStringLiteral("\"12000\""));
    // Post writes no is_vip, and the details record reads a missing flag as true.
    QVERIFY(details.is_vip);
    QVERIFY(!details.movie_link_download);
    QVERIFY(details.link_download.isEmpty());
    QVERIFY(details.comments.isEmpty());

    // The kind decides how link_download is read, so the missing key is tried for a series too: it
    // must give no seasons rather than an error.
    Post series = film;
    series.post_type = QStringLiteral("series");
    QVERIFY(PostDetailsModel::fromJson(series.toJson()).link_download.isEmpty());
}

void CatalogueRecordsTest::filterItemBecomesTerm()
{
    const FilterItemModel item = FilterItemModel::fromJson(canonicalRecords().at("FilterItemModel"));
    // Terms tries term_id, name and term_image before its fallback keys, and these are the names
    // the filter item writes, so the values arrive without a fallback.
    const Terms term = Terms::fromJson(item.toJson());
    QCOMPARE(term.term_id, item.term_id);
    QCOMPARE(term.name, item.name);
    QCOMPARE(term.name_en, item.name_en);
    QCOMPARE(term.description, item.description);
    QCOMPARE(term.count, item.count);
    QCOMPARE(term.term_image, item.term_image);
}

void CatalogueRecordsTest::recordsTravelInVariants()
{
    const Json all = canonicalRecords();
    const IndexModel section = IndexModel::fromJson(all.at("IndexModel"));
    const PostDetailsModel details = PostDetailsModel::fromJson(all.at("PostDetailsModel"));
    // first() must not be called on an empty list, so the canonical section needs at least one
    // term and one post.
    const QVariantList arguments{QVariant::fromValue(section), QVariant::fromValue(section.terms.first()),
                                 QVariant::fromValue(section.posts.first()), QVariant::fromValue(details)};
    QVERIFY(arguments.at(0).canConvert<IndexModel>());
    // A variant holds one exact record type. Records convert into each other through JSON only,
    // not through QVariant.
    QVERIFY(!arguments.at(0).canConvert<Post>());
    QCOMPARE(arguments.at(0).value<IndexModel>(), section);
    QCOMPARE(arguments.at(1).value<Terms>(), section.terms.first());
    QCOMPARE(arguments.at(2).value<Post>(), section.posts.first());
    QCOMPARE(arguments.at(3).value<PostDetailsModel>(), details);
}

QTEST_GUILESS_MAIN(CatalogueRecordsTest)
#include "catalogue_records_test.moc"
