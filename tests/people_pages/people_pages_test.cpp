// The people, collections and themes listings against the stand-in service over real TLS:
// when pages are asked for, what the collections search sends and keeps, how portraits are
// drawn, where taps lead, and what a page that cannot be read shows.
#include "features/home/presentation/page/see_all_actors_page.h"
#include "features/home/presentation/page/see_all_collection_page.h"
#include "features/home/presentation/page/see_all_director_page.h"
#include "features/home/presentation/page/see_all_mazmon_page.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "people_fixture.h"
#include "widgets/app_bar.h"
#include "widgets/input_widget/input_widget.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QUrl>

using namespace tavora::home;
using namespace tavora::style;

using namespace peopletest;
using namespace Qt::StringLiterals;

namespace {

// The tests append the query to these paths and compare the whole target as text, so the order of
// the parameters counts. As bare paths they also name the route a fault is set on.
const QString actorsPath = kApi + u"/list-all-actors"_s;
const QString directorsPath = kApi + u"/director"_s;
const QString collectionsPath = kApi + u"/list-all-collection"_s;

// Compares channel by channel and ignores alpha. With a tolerance of 4, a red of 18 matches 22 but
// not 23. The wide default serves for picture content, while checks against the flat page
// background pass a tighter value.
bool near(QColor a, QColor b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Gives #aarrggbb, so a failure message also shows the alpha that near() leaves out of its
// comparison.
QString describe(QColor c)
{
    return c.name(QColor::HexArgb);
}

// The picture file the stand-in serves for `address`.
QString mediaFileFor(const QString& address)
{
    // fileName() keeps the last path segment and drops host and query, so ".../images/a.svg?x=1"
    // leads to "images/a.svg" in the media folder.
    return testsupport::mediaDir() + u"/images/"_s + QUrl(address).fileName();
}

// Types `text` into `field` a key at a time, `pauseMs` apart.
void typeSlowly(QLineEdit* field, const QString& text, int pauseMs)
{
    // The pause falls between keys, not before the first or after the last: five characters at 150
    // ms take about 600 ms. qWait keeps the event loop running, so the page's own timers go on
    // counting meanwhile.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0)
            QTest::qWait(pauseMs);
        QTest::keyClicks(field, QString(text.at(i)));
    }
}

// A post without a name gives an empty entry instead of being skipped, so the result always has as
// many entries as the listing.
QStringList names(const QList<Post>& items)
{
    QStringList out;
    for (const Post& item : items)
        out << item.name.value_or(QString());
    return out;
}

} // namespace

// One service runs for the whole class, and its faults and request log are shared by the tests;
// init() resets both. Each test that needs a window builds its own Shell, so no page outlives its
// test.
class PeoplePagesTest : public QObject {
    Q_OBJECT
    DevService m_service;

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so they can take a running service
    // for granted.
    void initTestCase() { QVERIFY2(startService(m_service), qPrintable(m_service.errorString())); }

    // Qt Test calls this before every test function and again before each data row. A fault left
    // behind by a test that stopped early therefore cannot reach the next one, and request counts
    // start from zero.
    void init()
    {
        m_service.clearFaults();
        m_service.clearRequests();
    }

    // Pins the distance that triggers loading to somewhere between two probes: 150 pixels from the
    // end must not ask for page 2, 60 pixels must.
    void actorsAskTheNextPageOnlyNearTheEnd()
    {
        // The low window makes the first page of cards overflow, which gives the scroll bar a
        // range to work with.
        Shell shell({1280, 300});
        auto* page = shell.open<SeeAllActorsPage>(u"/see-all-actors"_s,
                                                  QVariant::fromValue(sectionTitled(u"بازیگران"_s)));
        QVERIFY(page);
        // Read straight after open() without waiting, so this relies on the first page having been
        // requested and settled by the time open() returns.
        QCOMPARE(targets(m_service, actorsPath), QStringList{actorsPath + u"?per_page=30&page=1&is_stars=true"_s});
        QCOMPARE(page->appBarWidget()->title(), u"بازیگران"_s);
        QVERIFY(!page->pagedGrid()->showsIndicator());

        QScrollBar* bar = page->grid()->verticalScrollBar();
        // The range appears once the grid is laid out, hence the retry. More than 200 is needed so
        // that the first probe, 150 from the end, is still a real scroll of over 50 pixels from
        // the top.
        QTRY_VERIFY2(bar->maximum() > 200, qPrintable(QString::number(bar->maximum())));
        bar->setValue(bar->maximum() - 150); // still 150 from the end
        // Gives a wrongly sent request time to reach the service's log before it is counted.
        QTest::qWait(100);
        QCOMPARE(targets(m_service, actorsPath).size(), 1);

        bar->setValue(bar->maximum() - 60);
        // Checked with no event loop in between: scrolling has to set the flag synchronously, as
        // it is what the second scroll below runs into.
        QVERIFY(page->loading);
        bar->setValue(bar->maximum()); // while page 2 loads, nothing more is asked for
        QTRY_VERIFY(!page->loading);
        QCOMPARE(targets(m_service, actorsPath), (QStringList{actorsPath + u"?per_page=30&page=1&is_stars=true"_s,
                                                              actorsPath + u"?per_page=30&page=2&is_stars=true"_s}));
        QCOMPARE(page->page, 2);
    }

    // Every portrait of the actor grid in sight, photo or vector drawing, is cut to a circle:
    // the corners of its square show the page, its middle shows the picture.
    void everyActorPortraitIsRound()
    {
        Shell shell({1280, 800});
        auto* page = shell.open<SeeAllActorsPage>(u"/see-all-actors"_s,
                                                  QVariant::fromValue(sectionTitled(u"بازیگران"_s)));
        QVERIFY(page);
        QWidget* viewport = page->grid()->viewport();
        QList<QRect> squares; // in the window
        bool anyVector = false;
        // Portraits cut off by the viewport are skipped, because their corners would not be in the
        // grabbed picture. The kept squares are mapped to window coordinates, which serve as pixel
        // positions in the grab at a device pixel ratio of 1.
        for (int i = 0; i < page->items.size(); ++i) {
            const QRect square = SeeAllActorsPage::portraitRect(page->pagedGrid()->cardRect(i));
            if (!viewport->rect().contains(square))
                continue;
            squares.append(QRect(viewport->mapTo(&shell.window, square.topLeft()), square.size()));
            anyVector = anyVector || page->items.at(i).image.value_or(QString()).endsWith(u".svg"_s);
        }
        // Without this lower bound an empty list would pass the pixel loop at once and prove
        // nothing.
        QVERIFY(squares.size() >= 7);
        QVERIFY(anyVector); // the fixture mixes both kinds
        QImage shot;
        QString fault;
        // Pictures arrive one by one, so the window is grabbed again until every portrait passes
        // or 10 seconds are over. The fault text is cleared on each try, so a timeout reports what
        // was wrong in the last grab.
        const bool round = QTest::qWaitFor(
            [&] {
                shot = shell.window.grab().toImage();
                fault.clear();
                for (const QRect& sq : squares) {
                    // Three pixels in from both sides is still outside the circle. In a square of
                    // 100 the point lies 47 across and 47 down from the centre, about 66 away,
                    // against a radius of 50.
                    const int in = 3;
                    for (const QPoint corner :
                         {sq.topLeft() + QPoint(in, in), sq.topRight() + QPoint(-in, in),
                          sq.bottomLeft() + QPoint(in, -in), sq.bottomRight() + QPoint(-in, -in)}) {
                        if (!near(shot.pixelColor(corner), AppColors::black12, 4))
                            fault = u"corner %1 of the portrait at %2 is %3"_s.arg(
                                QStringLiteral("(%1,%2)").arg(corner.x()).arg(corner.y()),
                                QStringLiteral("(%1,%2)").arg(sq.x()).arg(sq.y()), describe(shot.pixelColor(corner)));
                    }
                    // A centre that still has the background colour means the picture has not been
                    // drawn yet. The fixture's pictures must therefore not have that colour in
                    // their middle.
                    if (near(shot.pixelColor(sq.center()), AppColors::black12, 4))
                        fault = u"the portrait at (%1,%2) shows no picture"_s.arg(sq.x()).arg(sq.y());
                }
                return fault.isEmpty();
            },
            10000);
        QVERIFY2(round, qPrintable(fault));
        saveForReview(&shell.window, u"actors"_s);
    }

    // The picture in each portrait's square: a vector drawing or a photo, the picture the
    // service sent, clipped to a circle either way.
    void directorPortraitsAreVectorsOrRoundPhotos()
    {
        Shell shell({1280, 800});
        auto* page = shell.open<SeeAllDirectorPage>(u"/see-all-directors"_s,
                                                    QVariant::fromValue(sectionTitled(u"کارگردانان"_s)));
        QVERIFY(page);
        // This endpoint takes page before per_page, the reverse of the actors' query, and the
        // comparison is exact.
        QCOMPARE(targets(m_service, directorsPath),
                 QStringList{directorsPath + u"?page=1&per_page=30&is_featured=true"_s});
        QVERIFY(page->items.size() >= 2);

        // The kind of each picture is read from its address, so the service may send the drawing
        // and the photo in either order. Any ending other than .svg or .png fails the test.
        for (int index : {0, 1}) {
            const QString address = page->items.at(index).image.value_or(QString());
            const QRect square = SeeAllActorsPage::portraitRect(page->pagedGrid()->cardRect(index));
            // Two probes per square: one 4 pixels in from the corner, outside the circle, and one
            // at 30% of the width and half the height. In a square of 100 the second is (30, 50),
            // 20 from the centre and well inside.
            const QPoint inCorner = square.topLeft() + QPoint(4, 4);
            const QPoint inCircle = square.topLeft() + QPoint(square.width() * 3 / 10, square.height() / 2);
            QImage expected;
            if (address.endsWith(u".svg"_s)) {
                // The expected picture is rendered here from the service's own file at the
                // portrait's size, so the same offset can be read in it and in the window.
                QSvgRenderer svg(mediaFileFor(address));
                QVERIFY(svg.isValid());
                expected = QImage(square.size(), QImage::Format_ARGB32);
                QPainter painter(&expected);
                svg.render(&painter);
            } else {
                QVERIFY(address.endsWith(u".png"_s));
                // The photo may be translucent: it is seen over the page's background.
                expected = QImage(square.size(), QImage::Format_ARGB32);
                expected.fill(AppColors::black12);
                QPainter painter(&expected);
                painter.drawImage(expected.rect(), QImage(mediaFileFor(address)));
            }
            // An image of zero size is null, so this also catches an empty portrait rectangle
            // before its pixels are read.
            QVERIFY2(!expected.isNull(), qPrintable(address));
            const QColor wantCircle = expected.pixelColor(inCircle - square.topLeft());
            const QColor wantCorner = AppColors::black12;
            // What the window shows (the grid itself has no background of its own).
            QWidget* viewport = page->grid()->viewport();
            const QPoint circlePoint = viewport->mapTo(&shell.window, inCircle);
            const QPoint cornerPoint = viewport->mapTo(&shell.window, inCorner);
            QImage shot;
            // The picture's colour gets the wide default tolerance because scaling may shift it a
            // little; the corner is plain background and gets 12.
            const bool drawn = QTest::qWaitFor(
                [&] {
                    shot = shell.window.grab().toImage();
                    return near(shot.pixelColor(circlePoint), wantCircle) &&
                           near(shot.pixelColor(cornerPoint), wantCorner, 12);
                },
                10000);
            QVERIFY2(drawn, qPrintable(u"%1: circle %2 (want %3), corner %4 (want %5)"_s.arg(
                                address, describe(shot.pixelColor(circlePoint)), describe(wantCircle),
                                describe(shot.pixelColor(cornerPoint)), describe(wantCorner))));
        }
        saveForReview(&shell.window, u"directors"_s);
    }

    // Covers the whole life of a search: the pause before sending, the trimmed query, the replaced
    // listing, and the return to the full listing once the field is empty.
    void searchWaitsForASecondOfQuiet()
    {
        Shell shell({1280, 800});
        auto* page = shell.open<SeeAllCollectionPage>(u"/see-all-collection"_s,
                                                      QVariant::fromValue(sectionTitled(u"کالکشن ها"_s)));
        QVERIFY(page);
        QCOMPARE(targets(m_service, collectionsPath), QStringList{collectionsPath + u"?page=1&per_page=20"_s});
        QCOMPARE(page->items.size(), 6);
        QLineEdit* field = page->searchInput()->field();
        QCOMPARE(page->searchInput()->width(), shell.window.width() / 2);
        // Drops the opening request from the log, so the comparisons below see what the search
        // sends and nothing else.
        m_service.clearRequests();

        // Three letters (between blanks) typed quickly: one request, a second after the last.
        typeSlowly(field, u" mat "_s, 150);
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        // Tells a restarted delay from one counted from the first key. The first key falls at 0 ms
        // and the last near 600, so this wait ends near 1400; a one-second delay that was never
        // restarted would have fired at 1000.
        QTest::qWait(800);
        QVERIFY(targets(m_service, collectionsPath).isEmpty());
        // The exact one-entry list rules out requests for partial words such as "m" or "ma", and
        // shows that the blanks around the text are not sent.
        QTRY_COMPARE(targets(m_service, collectionsPath),
                     QStringList{collectionsPath + u"?page=1&per_page=20&search=mat"_s});
        QVERIFY2(sinceLastKey.elapsed() >= SeeAllCollectionPage::searchDelayMs,
                 qPrintable(QString::number(sinceLastKey.elapsed()) + field->text()));
        // The log records the request before the answer is back, so the items are read after
        // loading has ended.
        QTRY_VERIFY(!page->loading);
        QCOMPARE(page->page, 1);
        QCOMPARE(names(page->items), QStringList{u"کالکشن ماتریکس"_s});
        saveForReview(&shell.window, u"collections-search"_s);

        // Clearing the field asks for page 1 without a search.
        m_service.clearRequests();
        // Selecting everything first makes the deletion a single edit, so the field goes from the
        // full text to empty in one step.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTRY_COMPARE(targets(m_service, collectionsPath), QStringList{collectionsPath + u"?page=1&per_page=20"_s});
        QTRY_COMPARE(page->items.size(), 6);
    }

    void aNewerSearchDropsAnOlderAnswer()
    {
        Shell shell({1280, 800});
        auto* page = shell.open<SeeAllCollectionPage>(u"/see-all-collection"_s,
                                                      QVariant::fromValue(sectionTitled(u"کالکشن ها"_s)));
        QVERIFY(page);
        QLineEdit* field = page->searchInput()->field();

        // The first query's answer is held back by the service...
        QVERIFY(m_service.setFault(collectionsPath, u"delay:1500"_s));
        QTest::keyClicks(field, u"mat"_s);
        // The flag together with the emptied list marks the moment the first search has started;
        // up to then the page still shows its opening items.
        QTRY_VERIFY(page->loading && page->items.isEmpty());
        // Lets the request reach the service while the fault is still in force. Cleared too soon,
        // the first answer would come back promptly and the two would never cross.
        QTest::qWait(200);
        QVERIFY(m_service.clearFaults());
        // ... and arrives after the second query's.
        field->selectAll();
        QTest::keyClicks(field, u"war"_s);
        QTRY_COMPARE(names(page->items), QStringList{u"کالکشن جنگ ستارگان"_s});
        // Outlasts the held answer. Counted from the first search, the second goes out after about
        // 1200 ms, the held answer is due around 1500, and this wait ends near 3000.
        QTest::qWait(1800);
        QCOMPARE(names(page->items), QStringList{u"کالکشن جنگ ستارگان"_s});
        // The dropped answer must not leave the page in its loading state either.
        QVERIFY(!page->loading);
        QVERIFY(targets(m_service, collectionsPath).contains(collectionsPath + u"?page=1&per_page=20&search=war"_s));
    }

    // The people rows leave titleField and type empty because their route gets a bare id; the
    // other two open a listing and need both.
    void tapsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("titleField"); // where the listing's title comes from
        QTest::addColumn<QString>("type");
        QTest::newRow("actor") << u"/see-all-actors"_s << u"/actor-details"_s << QString() << QString();
        QTest::newRow("director") << u"/see-all-directors"_s << u"/actor-details"_s << QString() << QString();
        QTest::newRow("collection") << u"/see-all-collection"_s << u"/see-all"_s << u"name"_s << u"collection"_s;
        QTest::newRow("theme") << u"/see-all-mazmon"_s << u"/see-all"_s << u"title"_s << u"mazmon"_s;
    }

    // Works through the common base GridListingPage, so one body serves the four pages and the
    // row's path picks which one opens.
    void tapsOpenTheirPages()
    {
        QFETCH(QString, path);
        QFETCH(QString, route);
        QFETCH(QString, titleField);
        QFETCH(QString, type);
        Shell shell({1280, 800});
        auto* page = shell.open<GridListingPage>(path, QVariant::fromValue(sectionTitled(u"بخش"_s, u"x"_s)));
        QVERIFY(page);
        QVERIFY(page->items.size() > 1);
        // A copy, so the checks after the tap do not depend on the page that was left. Taking the
        // second item shows that the tapped card counts, not just the first one.
        const Post item = page->items.at(1);
        saveForReview(&shell.window, path.mid(1));

        QRect card = page->pagedGrid()->cardRect(1);
        if (route == u"/actor-details"_s) {
            // Only the portrait reacts: the name below it does not.
            clickInGrid(page, QRect(card.left(), card.bottom() - 4, card.width(), 4));
            QCOMPARE(shell.currentPath(), path);
            card = SeeAllActorsPage::portraitRect(card);
        }
        clickInGrid(page, card);
        QCOMPARE(shell.currentPath(), route);
        QTRY_VERIFY(shell.recorded().isValid()); // read after the page's first frame
        const QVariant argument = shell.recorded();
        if (route == u"/actor-details"_s) {
            // The details route receives the id as text, so an id of 12 arrives as "12".
            QCOMPARE(argument.toString(), QString::number(*item.id));
            return;
        }
        const QVariantList args = argument.toList();
        QCOMPARE(args.size(), 2);
        const IndexModel listing = args.at(0).value<IndexModel>();
        // Both sides are optionals. The item must really carry the field, since a missing one
        // would be compared with the empty text the listing gets.
        QCOMPARE(listing.title, titleField == u"name"_s ? item.name : item.title);
        QCOMPARE(listing.type, std::optional<QString>(type));
        QCOMPARE(args.at(1).toLongLong(), *item.id);
    }

    // The section made for a collection is titled with its name, one for a theme with its
    // title; either is the empty text when missing, and a missing id is passed as none.
    void listingArguments_data()
    {
        QTest::addColumn<bool>("theme");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("id");
        // Name and title differ on purpose, so a page that took the wrong field would show up in
        // the title column.
        const QByteArray both = R"({"id":401,"name":"کالکشن","title":"Collection"})";
        QTest::newRow("collection") << false << both << u"کالکشن"_s << u"collection"_s << QVariant(qint64(401));
        QTest::newRow("theme") << true << both << u"Collection"_s << u"mazmon"_s << QVariant(qint64(401));
        QTest::newRow("collection without name")
            << false << QByteArray(R"({"title":"T"})") << QString() << u"collection"_s << QVariant();
        QTest::newRow("theme without title")
            << true << QByteArray(R"({"id":7,"name":"N"})") << QString() << u"mazmon"_s << QVariant(qint64(7));
    }

    // Calls the static builders directly with parsed posts, which allows missing fields to be
    // tried without a window or a request.
    void listingArguments()
    {
        QFETCH(bool, theme);
        QFETCH(QByteArray, item);
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QVariant, id);
        const Post post = Post::fromJson(nlohmann::ordered_json::parse(item.toStdString()));
        const QVariantList args =
            (theme ? SeeAllMazmonPage::listingArguments(post) : SeeAllCollectionPage::listingArguments(post)).toList();
        QCOMPARE(args.size(), 2);
        const IndexModel listing = args.at(0).value<IndexModel>();
        QCOMPARE(listing.title, std::optional<QString>(title));
        QCOMPARE(listing.type, std::optional<QString>(type));
        QCOMPARE(args.at(1), id);
    }

    // A service failure gives an empty page and the page number moves on; an answer that
    // cannot be read ends loading with a retry that asks for the same page again.
    void unreadablePagesOfferRetry_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("retry");
        QTest::newRow("service failure") << u"status:500"_s << false;
        QTest::newRow("malformed answer") << u"html"_s << true;
    }

    void unreadablePagesOfferRetry()
    {
        QFETCH(QString, fault);
        QFETCH(bool, retry);
        // Set before the page exists, because opening it already sends the first request.
        QVERIFY(m_service.setFault(directorsPath, fault));
        Shell shell({1280, 800});
        auto* page = shell.open<SeeAllDirectorPage>(u"/see-all-directors"_s,
                                                    QVariant::fromValue(sectionTitled(u"کارگردانان"_s)));
        QVERIFY(page);
        QVERIFY(page->items.isEmpty());
        // The failure view appears for the unreadable answer alone; a status of 500 passes as an
        // empty page.
        QCOMPARE(page->pagedGrid()->showsFailure(), retry);
        QVERIFY(!page->pagedGrid()->showsIndicator());
        if (!retry)
            return;
        saveForReview(&shell.window, u"directors-failed"_s);
        QVERIFY(m_service.clearFaults());
        // Emits the grid's signal in place of a click on its button. The page has to set its
        // loading flag before this returns, or the wait on the next line would end at once.
        Q_EMIT page->pagedGrid()->retryRequested();
        QTRY_VERIFY(!page->loading);
        QVERIFY(!page->pagedGrid()->showsFailure());
        QCOMPARE(page->items.size(), 8);
        const QString first = directorsPath + u"?page=1&per_page=30&is_featured=true"_s;
        // The same target twice shows that the failed read did not move the page number on.
        QCOMPARE(targets(m_service, directorsPath), (QStringList{first, first}));
    }

    void backClosesThePage()
    {
        Shell shell({1280, 800});
        auto* page = shell.open<SeeAllMazmonPage>(u"/see-all-mazmon"_s,
                                                  QVariant::fromValue(sectionTitled(u"مضمون ها"_s)));
        QVERIFY(page);
        QCOMPARE(targets(m_service, kApi + u"/get-mazmon"_s).size(), 1);
        QCOMPARE(page->appBarWidget()->title(), u"مضمون ها"_s);
        page->appBarWidget()->backButton()->click();
        // Compared right after the click, so the route must change synchronously. "/home" is what
        // lies beneath the page in the shell.
        QCOMPARE(shell.currentPath(), u"/home"_s);
    }
};

// Supplies the main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PeoplePagesTest)
#include "people_pages_test.moc"
