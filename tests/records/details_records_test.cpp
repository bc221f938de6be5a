// The title details record: the subscription flag, the two shapes of "link_download", the
// gallery's text forms, raw lists, strict comment ids and the quality ladder.

#include "record_registry.h"

#include <QtTest>

using namespace tavora::home;
using namespace tavora::json;

using namespace records_test;

// Checks the details record of a title and the records nested in it: seasons, episodes, quality
// links, film rows and comments. The kind in post_type decides how link_download is read, as an
// object with dub and sub rows for a film or as a list of seasons otherwise. Some fields are
// strict and throw a DecodeError on a wrong type, while others accept loose values or keep the raw
// JSON as it came. The tests decode small inputs, then look at the fields, at what toJson writes,
// or at the quality lists derived from the links.
class DetailsRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isVip_data();
    void isVip();
    void linkDownloadShapes_data();
    void linkDownloadShapes();
    void filmLinksAreNotWrittenBack();
    void qualityLadder_data();
    void qualityLadder();
    void episodeOffersOnlyItsQualities();
    void galleryAndRawListsKeepTheirElements();
    void priceAndOtherLooseValuesStayAsSent();
    void commentIdsAreStrictAndRepliesNest();
    void filmRowQualityLabel_data();
    void filmRowQualityLabel();
};

void DetailsRecordsTest::isVip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("expected");
    // The flag is true unless the input clearly says otherwise: only the boolean false and the
    // exact text "false" switch it off. Missing, null, 0, other letter case and padded text all
    // leave it true, so this field does not throw for a wrong type as strict flags do.
    QTest::newRow("absent") << QByteArray(R"({})") << true;
    QTest::newRow("null") << QByteArray(R"({"is_vip":null})") << true;
    QTest::newRow("true") << QByteArray(R"({"is_vip":true})") << true;
    QTest::newRow("false") << QByteArray(R"({"is_vip":false})") << false;
    QTest::newRow("text false") << QByteArray(R"({"is_vip":"false"})") << false;
    QTest::newRow("text true") << QByteArray(R"({"is_vip":"true"})") << true;
    QTest::newRow("zero") << QByteArray(R"({"is_vip":0})") << true;
    QTest::newRow("capital FALSE") << QByteArray(R"({"is_vip":"FALSE"})") << true;
    QTest::newRow("False") << QByteArray(R"({"is_vip":"False"})") << true;
    QTest::newRow("padded false") << QByteArray(R"({"is_vip":" false"})") << true;
    QTest::newRow("empty text") << QByteArray(R"({"is_vip":""})") << true;
}

void DetailsRecordsTest::isVip()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, expected);
    const PostDetailsModel m = PostDetailsModel::fromJson(parse(input));
    QCOMPARE(m.is_vip, expected);
    // Written back as a boolean, right after the id.
    const Json written = m.toJson();
    // The second entry is is_vip only if toJson writes it right after the id and Json keeps the
    // order of insertion. get<bool>() throws if the value was written as text.
    QCOMPARE(std::next(written.begin())->get<bool>(), expected);
    QCOMPARE(QString::fromStdString(std::next(written.begin()).key()), QStringLiteral("is_vip"));
}

void DetailsRecordsTest::linkDownloadShapes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("seasons");
    QTest::addColumn<int>("filmDub"); // -1: no film links
    QTest::addColumn<int>("filmSub");
    QTest::addColumn<bool>("fails");

    // One season with a single episode, spliced into the list inputs below; the last row uses it
    // twice to get two seasons.
    const QByteArray season = R"({"nameseason":"فصل ۱","id":1,"list":[{"id":11}]})";
    // An empty array stands for no links at all, the same as a missing or null key, so the film
    // gets no link object rather than an empty one.
    QTest::newRow("film, empty array") << QByteArray(R"({"post_type":"movies","link_download":[]})") << 0 << -1 << -1
                                       << false;
    QTest::newRow("film, absent") << QByteArray(R"({"post_type":"movies"})") << 0 << -1 << -1 << false;
    QTest::newRow("film, null") << QByteArray(R"({"post_type":"movies","link_download":null})") << 0 << -1 << -1
                                << false;
    // The missing sub is an empty list, not an error: one dub row, no sub rows, and the link
    // object is present.
    QTest::newRow("film, object with dub only")
        << QByteArray(R"({"post_type":"movies","link_download":{"dub":[{"title":"دوبله 1080","link":"https://d/1"}]}})")
        << 0 << 1 << 0 << false;
    // For a film the array is ignored even when it holds seasons; they are neither decoded into
    // link_download nor refused.
    QTest::newRow("film, array of seasons")
        << QByteArray(R"({"post_type":"movies","link_download":[)" + season + "]}") << 0 << -1 << -1 << false;
    // A text is neither an object nor an array, and that fails even for a film.
    QTest::newRow("film, text") << QByteArray(R"({"post_type":"movies","link_download":"x"})") << 0 << -1 << -1 << true;
    QTest::newRow("film, bad row") << QByteArray(R"({"post_type":"movies","link_download":{"sub":["x"]}})") << 0 << -1
                                   << -1 << true;
    QTest::newRow("series, one season") << QByteArray(R"({"post_type":"series","link_download":[)" + season + "]}") << 1
                                        << -1 << -1 << false;
    QTest::newRow("series, absent") << QByteArray(R"({"post_type":"series"})") << 0 << -1 << -1 << false;
    // The tolerance is one-sided: a film may carry an array, but a series with an object is
    // refused.
    QTest::newRow("series, object") << QByteArray(R"({"post_type":"series","link_download":{"dub":[]}})") << 0 << -1
                                    << -1 << true;
    QTest::newRow("series, array of numbers")
        << QByteArray(R"({"post_type":"series","link_download":[1]})") << 0 << -1 << -1 << true;
    // Without post_type the list is read as it is for a series, so two seasons come out.
    QTest::newRow("no kind, seasons") << QByteArray(R"({"link_download":[)" + season + "," + season + "]}") << 2 << -1
                                      << -1 << false;
}

void DetailsRecordsTest::linkDownloadShapes()
{
    QFETCH(QByteArray, input);
    QFETCH(int, seasons);
    QFETCH(int, filmDub);
    QFETCH(int, filmSub);
    QFETCH(bool, fails);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(DecodeError, PostDetailsModel::fromJson(parse(input)));
        return;
    }
    const PostDetailsModel m = PostDetailsModel::fromJson(parse(input));
    QCOMPARE(m.link_download.size(), seasons);
    // The sign of filmDub tells whether film links are expected at all, which keeps -1 apart from
    // 0, where the object exists with no dub rows.
    QCOMPARE(m.movie_link_download.has_value(), filmDub >= 0);
    if (m.movie_link_download) {
        QCOMPARE(m.movie_link_download->dub.size(), filmDub);
        QCOMPARE(m.movie_link_download->sub.size(), filmSub);
    }
}

void DetailsRecordsTest::filmLinksAreNotWrittenBack()
{
    Json film = canonicalRecords().at("PostDetailsModel");
    film["post_type"] = "movies";
    // The film links come in through link_download, although the record keeps them in a separate
    // field.
    film["link_download"] = canonicalRecords().at("MovieLinkDownload");
    const PostDetailsModel m = PostDetailsModel::fromJson(film);
    QVERIFY(m.movie_link_download);
    const Json written = m.toJson();
    // The key is written as the empty season list, so a film that passes through JSON loses its
    // links. Code that needs them has to keep the decoded record.
    QCOMPARE(dumped(written.at("link_download")), QStringLiteral("[]"));
    QVERIFY(!written.contains("movie_link_download"));
    QVERIFY(!PostDetailsModel::fromJson(written).movie_link_download);
}

void DetailsRecordsTest::qualityLadder_data()
{
    QTest::addColumn<QByteArray>("dub");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("links");

    // The order comes from a fixed ladder and not from the input, which lists 4k fifth and
    // 1080FullHd last. They still come out first and second, with 1080 third.
    QTest::newRow("all six, highest first")
        << QByteArray(R"({"360":"a","480":"b","720":"c","1080":"d","4k":"e","1080FullHd":"f"})")
        << QStringList{"4K", "1080 Full HD", "1080", "720", "480", "360"} << QStringList{"e", "f", "d", "c", "b", "a"};
    // An empty link counts as no link: 4k drops out and the list starts with 1080 Full HD.
    QTest::newRow("empty 4k is not offered") << QByteArray(R"({"4k":"","1080FullHd":"f","720":"c"})")
                                             << QStringList{"1080 Full HD", "720"} << QStringList{"f", "c"};
    QTest::newRow("nulls are not offered")
        << QByteArray(R"({"4k":null,"360":"a","1080":null})") << QStringList{"360"} << QStringList{"a"};
    QTest::newRow("ends of the ladder") << QByteArray(R"({"360":"a","4k":"e"})") << QStringList{"4K", "360"}
                                        << QStringList{"e", "a"};
    QTest::newRow("nothing") << QByteArray(R"({})") << QStringList{} << QStringList{};
}

void DetailsRecordsTest::qualityLadder()
{
    QFETCH(QByteArray, dub);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, links);
    const QList<DubQuality> qualities = Dub::fromJson(parse(dub)).availableQualities();
    QStringList gotLabels, gotLinks;
    // Labels and links are collected side by side and both are compared, so a link paired with the
    // wrong quality fails even if the order of labels is right.
    for (const DubQuality& q : qualities) {
        gotLabels << q.label;
        gotLinks << q.link;
    }
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotLinks, links);
}

void DetailsRecordsTest::episodeOffersOnlyItsQualities()
{
    const PostDetailsModel m = PostDetailsModel::fromJson(parse(
        R"({"post_type":"series","link_download":[{"id":1,"list":[{"id":2,"dub":{"720":"https://d/720.mkv"}}]}]})"));
    QCOMPARE(m.link_download.size(), 1);
    QCOMPARE(m.link_download.first().list.size(), 1);
    // A reference into m, which has to stay alive and unchanged while the episode is in use.
    const ListElement& episode = m.link_download.first().list.first();
    const QList<DubQuality> dubbed = availableQualities(episode.dub);
    QCOMPARE(dubbed.size(), 1);
    QCOMPARE(dubbed.first().label, QStringLiteral("720"));
    QCOMPARE(dubbed.first().key, QStringLiteral("720"));
    QCOMPARE(dubbed.first().link, QStringLiteral("https://d/720.mkv"));
    // The free function accepts a version the episode does not have and returns an empty list, so
    // callers need no check of their own.
    QVERIFY(availableQualities(episode.sub).isEmpty()); // no subtitled version at all
    // A link given as a number is refused and not turned into text, unlike the gallery entries.
    QVERIFY_THROWS_EXCEPTION(DecodeError, Dub::fromJson(parse(R"({"720":720})")));
}

void DetailsRecordsTest::galleryAndRawListsKeepTheirElements()
{
    const PostDetailsModel m = PostDetailsModel::fromJson(parse(
        R"({"movie_gallery_list":["https://g/1.jpg",7,null,1.5,true],"tags":["a",1,{"k":"v"},null],"ads":null})"));
    // Each gallery entry becomes text and none is skipped: null turns into the word "null", so
    // positions and count match the input. The extra parentheses keep the macro from splitting the
    // list at its commas.
    QCOMPARE(m.movie_gallery_list, (QList<QString>{"https://g/1.jpg", "7", "null", "1.5", "true"}));
    // Raw lists keep the elements as JSON, with their types, order and nulls.
    QCOMPARE(dumped(m.toJson().at("tags")), QStringLiteral(R"(["a",1,{"k":"v"},null])"));
    QVERIFY(m.ads.isEmpty());
    QVERIFY(m.theme.isEmpty());
    // Loose treatment applies to the elements only; the value itself must be a list, or be null or
    // missing, which give an empty one.
    QVERIFY_THROWS_EXCEPTION(DecodeError, PostDetailsModel::fromJson(parse(R"({"movie_gallery_list":"x"})")));
    QVERIFY_THROWS_EXCEPTION(DecodeError, PostDetailsModel::fromJson(parse(R"({"tags":{"a":1}})")));
}

void DetailsRecordsTest::priceAndOtherLooseValuesStayAsSent()
{
    // No post_type is given, so link_download is read as seasons and the mixed dl_link_sub list is
    // reached inside an episode.
    const Json input = parse(
        R"({"price":15000,"type_like":{"like":2},"link_download":[{"list":[{"dl_link_sub":[1,"x"]}]}]})");
    const PostDetailsModel m = PostDetailsModel::fromJson(input);
    QVERIFY(m.price.is_number_integer());
    QCOMPARE(dumped(m.toJson().at("price")), QStringLiteral("15000"));
    QCOMPARE(dumped(m.type_like), QStringLiteral(R"({"like":2})"));
    QCOMPARE(dumped(m.link_download.first().list.first().dl_link_sub), QStringLiteral(R"([1,"x"])"));
    // The same answer read as a list item keeps the price as text.
    QCOMPARE(Post::fromJson(input).price, std::optional<QString>(QStringLiteral("15000")));
}

void DetailsRecordsTest::commentIdsAreStrictAndRepliesNest()
{
    QVERIFY_THROWS_EXCEPTION(DecodeError, PostDetailsModel::fromJson(parse(R"({"comments":[{"id":10}]})")));
    // The outer id is valid text and only the reply's id is a number, which shows that the check
    // goes down into the replies and that one bad reply fails the whole record.
    QVERIFY_THROWS_EXCEPTION(DecodeError,
                             PostDetailsModel::fromJson(parse(R"({"comments":[{"id":"10","children":[{"id":11}]}]})")));
    const PostDetailsModel m = PostDetailsModel::fromJson(canonicalRecords().at("PostDetailsModel"));
    QCOMPARE(m.comments.size(), 1);
    const Comment& top = m.comments.first();
    QCOMPARE(top.id, std::optional<QString>(QStringLiteral("10")));
    QCOMPARE(top.children.size(), 1);
    // Three levels are followed, comment, reply and reply to the reply, because a decoder that
    // went down only once would pass the check above.
    QCOMPARE(top.children.first().children.size(), 1);
    QCOMPARE(top.children.first().children.first().content, std::optional<QString>(QStringLiteral("پاسخ دوم")));
    QCOMPARE(top.children.first().children.first().date, std::optional<qint64>(1700000300));
}

void DetailsRecordsTest::filmRowQualityLabel_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("present");
    // The label is whatever follows the last space of the title, here 1080; a title without a
    // space is taken whole.
    QTest::newRow("last word") << QByteArray(R"({"title":"دوبله فارسی 1080"})") << "1080" << true;
    QTest::newRow("single word") << QByteArray(R"({"title":"720"})") << "720" << true;
    // The title is not trimmed, so nothing follows its last space and the label is present but
    // empty. A missing title gives no label at all, and the present column keeps the two cases
    // apart.
    QTest::newRow("trailing space") << QByteArray(R"({"title":"زیرنویس 480 "})") << "" << true;
    QTest::newRow("no title") << QByteArray(R"({"link":"https://d/x"})") << "" << false;
}

void DetailsRecordsTest::filmRowQualityLabel()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, label);
    QFETCH(bool, present);
    const std::optional<QString> got = MoviesDub::fromJson(parse(row)).qualityLabel();
    QCOMPARE(got.has_value(), present);
    // In the row without a title got is empty, and reading *got would be undefined.
    if (got)
        QCOMPARE(*got, label);
}

QTEST_GUILESS_MAIN(DetailsRecordsTest)
#include "details_records_test.moc"
