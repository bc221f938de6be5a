// Where the catalogue's section views lead: the "مشاهده همه" action of each kind of section and
// the tap on one of its items, with the arguments the listing pages, the person page, the
// title page and the player take.

#include "features/home/data/model/post_details_model.h"
#include "features/home/data/rules/section_routes.h"
#include "support/feed_sections.h"

#include <QTest>

using namespace tavora::home;

using namespace Qt::StringLiterals;
using Kind = SectionViewKind;
using testsupport::post;
using testsupport::section;

class SectionRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seeAllRoutes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("listLength"); // -1: the section itself, not in a list; -2: no action
        QTest::newRow("row") << int(Kind::moive) << u"category"_s << u"/see-all"_s << 1;
        QTest::newRow("theme row") << int(Kind::moive) << u"mazmon"_s << u"/see-all"_s << 2;
        QTest::newRow("actors") << int(Kind::artists) << u"stars"_s << u"/see-all-actors"_s << -1;
        QTest::newRow("directors") << int(Kind::artists) << u"director"_s << u"/see-all-directors"_s << -1;
        QTest::newRow("blog") << int(Kind::blogger) << u"bloger"_s << u"/see-all-trales"_s << 1;
        QTest::newRow("themes") << int(Kind::mazmon) << u"mazmon"_s << u"/see-all-mazmon"_s << -1;
        QTest::newRow("trailers") << int(Kind::trales) << u"trales"_s << u"/see-all"_s << 1;
        QTest::newRow("collections") << int(Kind::collection) << u"collection"_s << u"/see-all-collection"_s << -1;
        QTest::newRow("categories") << int(Kind::category) << u"all_category"_s << QString() << -2;
        QTest::newRow("youtube") << int(Kind::youtube) << u"youtube"_s << QString() << -2;
    }

    void seeAllRoutes()
    {
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(int, listLength);
        const IndexModel s = section(type);
        const auto route = seeAllRoute(Kind(kind), s);
        if (listLength == -2) {
            QVERIFY(!route);
            return;
        }
        QVERIFY(route);
        QCOMPARE(route->path, path);
        if (listLength == -1) {
            QCOMPARE(route->argument.value<IndexModel>(), s);
            return;
        }
        const QVariantList args = route->argument.toList();
        QCOMPARE(args.size(), listLength);
        QCOMPARE(args.at(0).value<IndexModel>(), s);
        if (listLength == 2)
            QCOMPARE(args.at(1).toString(), u"41"_s);
    }

    void itemRoutes()
    {
        IndexModel themes = section(u"mazmon"_s);
        themes.terms = {Terms{.term_id = 7, .name = u"جنایی"_s}, Terms{.term_id = 8}};
        const IndexModel original = themes;

        // A theme opens the listing with a copy titled by the term, and the term's id.
        auto route = itemRoute(Kind::mazmon, themes, 0);
        QVERIFY(route);
        QCOMPARE(route->path, u"/see-all"_s);
        QVariantList args = route->argument.toList();
        QCOMPARE(args.at(0).value<IndexModel>().title, std::optional<QString>(u"جنایی"_s));
        QCOMPARE(args.at(0).value<IndexModel>().terms, original.terms);
        QCOMPARE(args.at(1).toLongLong(), 7);
        QCOMPARE(themes, original); // the section itself is never changed
        // A term without a name gives an empty title.
        QCOMPARE(itemRoute(Kind::mazmon, themes, 1)->argument.toList().at(0).value<IndexModel>().title,
                 std::optional<QString>(QString()));

        // A category tile passes the term record itself.
        args = itemRoute(Kind::category, themes, 0)->argument.toList();
        QCOMPARE(args.at(1).value<Terms>(), themes.terms.at(0));

        // A collection: a copy titled by its name, and its id.
        IndexModel collections = section(u"collection"_s);
        collections.posts[0].name = u"مجموعه"_s;
        args = itemRoute(Kind::collection, collections, 0)->argument.toList();
        QCOMPARE(args.at(0).value<IndexModel>().title, std::optional<QString>(u"مجموعه"_s));
        QCOMPARE(args.at(1).toLongLong(), 100);

        // A person opens with the id as decimal text; a poster with the id.
        route = itemRoute(Kind::artists, section(u"stars"_s), 1);
        QCOMPARE(route->path, u"/actor-details"_s);
        QCOMPARE(route->argument.typeId(), QMetaType::QString);
        QCOMPARE(route->argument.toString(), u"101"_s);
        QCOMPARE(itemRoute(Kind::moive, collections, 1)->path, u"/movie-details"_s);
        QCOMPARE(itemRoute(Kind::moive, collections, 1)->argument.toLongLong(), 101);

        // Blog and YouTube entries pass [section, post].
        for (Kind k : {Kind::blogger, Kind::youtube}) {
            args = itemRoute(k, collections, 0)->argument.toList();
            QCOMPARE(args.size(), 2);
            QCOMPARE(args.at(1).value<Post>(), collections.posts.at(0));
        }

        // A trailer goes to the player: no qualities, the post as a details record, its trailer.
        IndexModel trailers = section(u"trales"_s);
        trailers.posts[0].link_traler = u"https://cdn.example/t.mp4"_s;
        route = itemRoute(Kind::trales, trailers, 0);
        QCOMPARE(route->path, u"/post-player"_s);
        args = route->argument.toList();
        QCOMPARE(args.size(), 4);
        QVERIFY(args.at(0).toList().isEmpty());
        QVERIFY(args.at(1).canConvert<PostDetailsModel>());
        QCOMPARE(args.at(2).toString(), u"https://cdn.example/t.mp4"_s);
        QCOMPARE(args.at(3).toBool(), false);

        QVERIFY(!itemRoute(Kind::moive, collections, 5)); // out of range
    }
};

QTEST_GUILESS_MAIN(SectionRoutesTest)
#include "section_routes_test.moc"
