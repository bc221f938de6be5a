// The person page against the stand-in service over real TLS: an actor, a director reached
// through the fall-back from the actor lookup, an unknown key, the tabs that follow the kinds
// of the person's titles, the biography as rich text that loads nothing remote and follows no
// link, and the portrait drawn as SVG or as a picture cut to a circle.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/actor_details_page/actor_details_page.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/home/repositories/main_repository.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "widgets/app_bar.h"
#include "widgets/image_views.h"
#include "widgets/svg_views.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <nlohmann/json.hpp>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;

namespace {

using Json = nlohmann::ordered_json;

const QString kFilms = QStringLiteral("فیلم ها");
const QString kSeries = QStringLiteral("سریال ها");
const QString kBiography = QStringLiteral("بیوگرافی");

// Ids the generated catalogue does not use: people the test describes itself.
constexpr int kOnlySeries = 5990;
constexpr int kMixed = 5991;

QStringList tabLabels(const ActorDetailsPage& page)
{
    QStringList out;
    for (ClickArea* tab : page.content()->findChildren<ClickArea*>(QStringLiteral("actorTab")))
        out << tab->property("label").toString();
    return out;
}

ClickArea* tabNamed(const ActorDetailsPage& page, const QString& label)
{
    for (ClickArea* tab : page.content()->findChildren<ClickArea*>(QStringLiteral("actorTab"))) {
        if (tab->property("label").toString() == label)
            return tab;
    }
    return nullptr;
}

// The ids of the titles the grid shows, in order; nothing when there is no grid.
std::optional<QList<qint64>> gridIds(const ActorDetailsPage& page)
{
    auto* grid = page.content()->findChild<AspectGrid*>(QStringLiteral("actorGrid"));
    if (!grid)
        return std::nullopt;
    QList<qint64> out;
    for (QWidget* cell : grid->cells())
        out << static_cast<PosterCard*>(cell)->post().id.value_or(-1);
    return out;
}

QString stripIsolates(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

} // namespace

class ActorDetailsPageTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir data;
    std::unique_ptr<DevService> service;

    QString image(const QString& name) const { return service->baseUrl() + QStringLiteral("/images/") + name; }

    Json post(int id, const char* type) const
    {
        return {{"id", id},
                {"post_type", type},
                {"title", "عنوان " + std::to_string(id)},
                {"image", image(QStringLiteral("poster-01.jpg")).toStdString()}};
    }

    void writePerson(int id, const Json& movies, const QString& profile, const QString& description)
    {
        const Json answer = {{"info",
                              {{"id", id},
                               {"name", "شخص " + std::to_string(id)},
                               {"description", description.toStdString()},
                               {"profile", profile.toStdString()}}},
                             {"movies", movies}};
        QFile file(data.filePath(QStringLiteral("data-actor_%1.json").arg(id)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(answer.dump()));
    }

    // The person paths the service was asked for since the last clear, e.g. "data-actor/5001".
    QStringList personRequests()
    {
        QStringList out;
        const QString prefix = QStringLiteral("/wp-json/api/v1/");
        for (const QJsonValue& entry : service->requests()) {
            const QString path = entry.toObject()[QStringLiteral("path")].toString();
            if (path.startsWith(prefix + QStringLiteral("data-")))
                out << path.mid(prefix.size());
        }
        return out;
    }

    QStringList imageRequests()
    {
        QStringList out;
        for (const QJsonValue& entry : service->requests()) {
            const QString path = entry.toObject()[QStringLiteral("path")].toString();
            if (path.startsWith(QStringLiteral("/images/")))
                out << path;
        }
        return out;
    }

    std::unique_ptr<ActorDetailsPage> open(const QString& key)
    {
        auto page = std::make_unique<ActorDetailsPage>(&locator().get<MainRepository>());
        page->resize(1300, 900);
        page->show();
        QSignalSpy loaded(page.get(), &ActorDetailsPage::loaded);
        page->setRouteArgument(key);
        if (loaded.isEmpty() && !loaded.wait(20000))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        service = std::make_unique<DevService>(DevService::Config{.dataDir = data.path(), .decoy = false});
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        registerAppFonts();
        setupLocator();
        testsupport::selectHost(testsupport::hostCandidate(service->host(), QStringLiteral("client-1")));

        writePerson(kOnlySeries, Json::array({post(2001, "series"), post(2002, "series")}),
                    image(QStringLiteral("person-02.png")), QStringLiteral("<p>بازیگر سریال.</p>"));
        // Films and series mixed, with a biography of two paragraphs that names a remote
        // picture and a link.
        writePerson(
            kMixed,
            Json::array({post(1001, "movies"), post(2003, "series"), post(1003, "movies"), post(3001, "trales_box")}),
            image(QStringLiteral("portrait-02.svg")),
            QStringLiteral("<p>بند <b>نخست</b> زندگی‌نامه.</p><p>بند دوم <img src=\"") +
                image(QStringLiteral("never-fetched.png")) +
                QStringLiteral("\"> و <a href=\"https://example.org/more\">بیشتر</a></p>"));
    }

    void init() { service->clearRequests(); }

    // Who is shown for a key, which lookups it takes, and the tabs the titles call for.
    void personByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("actor") << 5001 << QStringList{QStringLiteral("data-actor/5001")} << true
                               << QStringList{kFilms, kSeries, kBiography};
        QTest::newRow("director through the fall-back")
            << 5101 << QStringList{QStringLiteral("data-actor/5101"), QStringLiteral("data-director/5101")} << true
            << QStringList{kFilms, kSeries, kBiography};
        QTest::newRow("only series") << kOnlySeries << QStringList{QStringLiteral("data-actor/%1").arg(kOnlySeries)}
                                     << true << QStringList{kSeries, kBiography};
        QTest::newRow("unknown to both") << 9999
                                         << QStringList{QStringLiteral("data-actor/9999"),
                                                        QStringLiteral("data-director/9999")}
                                         << false << QStringList{kBiography};
    }

    void personByKey()
    {
        QFETCH(int, key);
        QFETCH(QStringList, requests);
        QFETCH(bool, named);
        QFETCH(QStringList, tabs);
        auto page = open(QString::number(key));
        QVERIFY(page);
        QCOMPARE(personRequests(), requests);
        QCOMPARE(page->actor.has_value(), named);
        const QString name = named ? page->actor->info->name.value_or(QString()) : QString();
        QCOMPARE(named, !name.isEmpty());
        QCOMPARE(stripIsolates(page->appBarWidget()->title()), name);
        QCOMPARE(tabLabels(*page), tabs);
        // The page opens on the films tab even when that tab is hidden: an empty grid then.
        QCOMPARE(page->selectedTab, 0);
        const std::optional<QList<qint64>> ids = gridIds(*page);
        QVERIFY(ids);
        QCOMPARE(ids->isEmpty(), !tabs.contains(kFilms));
    }

    void gridShowsTheTitlesOfTheTappedTab()
    {
        auto page = open(QString::number(kMixed));
        QVERIFY(page);
        QCOMPARE(gridIds(*page), (QList<qint64>{1001, 1003})); // a trailer is neither kind
        QTest::mouseClick(tabNamed(*page, kSeries), Qt::LeftButton);
        QCOMPARE(page->selectedTab, 1);
        QCOMPARE(gridIds(*page), (QList<qint64>{2003}));
        QTest::mouseClick(tabNamed(*page, kFilms), Qt::LeftButton);
        QCOMPARE(gridIds(*page), (QList<qint64>{1001, 1003}));
    }

    void biographyIsRichTextThatStaysPut()
    {
        auto page = open(QString::number(kMixed));
        QVERIFY(page);
        QTest::mouseClick(tabNamed(*page, kBiography), Qt::LeftButton);
        QVERIFY(!gridIds(*page));
        auto* bio = page->content()->findChild<QTextBrowser*>(QStringLiteral("biography"));
        QVERIFY(bio);
        QTextDocument* doc = bio->document();
        const QString plain = doc->toPlainText();
        QVERIFY2(!plain.contains(u'<'), qPrintable(plain)); // markup is read, not shown
        // Two paragraphs stay two paragraphs.
        QStringList paragraphs;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (!b.text().trimmed().isEmpty())
                paragraphs << b.text();
        }
        QCOMPARE(paragraphs.size(), 2);
        QVERIFY(paragraphs[0].startsWith(QStringLiteral("بند نخست")));
        QVERIFY(paragraphs[1].startsWith(QStringLiteral("بند دوم")));
        QTextCursor bold = doc->find(QStringLiteral("نخست"));
        QVERIFY(!bold.isNull());
        QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
        // The whole biography shows: the view is as tall as its text.
        QVERIFY(bio->height() >= int(doc->size().height()));

        // Clicking the link opens nothing and leaves the text in place.
        QTextCursor link = doc->find(QStringLiteral("بیشتر"));
        QVERIFY(!link.isNull());
        QVERIFY(link.charFormat().isAnchor());
        QSignalSpy clicked(bio, &QTextBrowser::anchorClicked);
        QTextCursor inLink(doc);
        inLink.setPosition(link.selectionStart() + 2);
        QTest::mouseClick(bio->viewport(), Qt::LeftButton, {}, bio->cursorRect(inLink).center());
        QTest::qWait(300);
        QVERIFY(bio->source().isEmpty());
        QCOMPARE(doc->toPlainText(), plain);
        // The remote picture of the biography is never fetched.
        QCOMPARE(clicked.size(), 1); // the click did land on the link
        for (const QString& path : imageRequests())
            QVERIFY2(!path.contains(QStringLiteral("never-fetched")), qPrintable(path));
    }

    // For review by eye: TAVORA_TITLE_SCREENSHOTS=<folder> saves the page there.
    void savePageForReview()
    {
        const QString folderPath = qEnvironmentVariable("TAVORA_TITLE_SCREENSHOTS");
        if (folderPath.isEmpty())
            QSKIP("TAVORA_TITLE_SCREENSHOTS not set");
        auto page = open(QStringLiteral("5002"));
        QVERIFY(page);
        QTest::qWait(800); // the posters fade in
        page->grab().save(folderPath + QStringLiteral("/person.png"));
        QTest::mouseClick(tabNamed(*page, kBiography), Qt::LeftButton);
        page->grab().save(folderPath + QStringLiteral("/person-biography.png"));
    }

    // An address with ".svg" anywhere is drawn as a vector picture; anything else as a
    // picture cut to a circle. Both come over the client certificate.
    void portraitKind_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("svg");
        QTest::newRow("svg portrait") << 5001 << true; // every third actor has one
        QTest::newRow("picture portrait") << 5002 << false;
        QTest::newRow("svg in a fixture") << kMixed << true;
        QTest::newRow("picture in a fixture") << kOnlySeries << false;
    }

    void portraitKind()
    {
        QFETCH(int, key);
        QFETCH(bool, svg);
        auto page = open(QString::number(key));
        QVERIFY(page);
        QWidget* portrait = page->content()->findChild<QWidget*>(QStringLiteral("portrait"));
        QVERIFY(portrait);
        QCOMPARE(portrait->size(), QSize(150, 150));
        if (svg) {
            auto* view = qobject_cast<NetworkSvgView*>(portrait);
            QVERIFY(view);
            QCOMPARE(view->radius(), 75.0); // a vector portrait is round too
            QTRY_COMPARE_WITH_TIMEOUT(view->state(), NetworkSvgView::State::ready, 10000);
            return;
        }
        auto* view = qobject_cast<NetworkImageView*>(portrait);
        QVERIFY(view);
        QCOMPARE(view->radius(), 75.0);
        QTRY_COMPARE_WITH_TIMEOUT(view->state(), NetworkImageView::State::ready, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(view->imageOpacity(), 1.0, 3000);
        // Cut to a circle: the corner shows the page, the middle shows the picture.
        const QImage shot = page->grab().toImage();
        const QPoint topLeft = portrait->mapTo(page.get(), QPoint(0, 0));
        const QColor corner = shot.pixelColor(topLeft + QPoint(3, 3));
        const QColor page00 = shot.pixelColor(topLeft - QPoint(10, 0));
        const QColor middle = shot.pixelColor(topLeft + QPoint(75, 75));
        QCOMPARE(corner, page00);
        QVERIFY(middle != page00);
    }
};

QTEST_MAIN(ActorDetailsPageTest)
#include "actor_details_page_test.moc"
