// The picture views fed by the certificate-bound loader from the stand-in service: a poster
// arrives and fades in, an HTML answer ends on the fallback box, a second view of a loaded
// poster shows it at once, an SVG portrait renders, and pictures are decoded at the size
// they are shown at.
#include "core/images/image_loader.h"
#include "core/network/host_selection.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "widgets/image_views.h"
#include "widgets/photo_widget.h"
#include "widgets/svg_views.h"

#include <QCoroTask>
#include <QTest>

using namespace tavora::images;
using namespace tavora::widgets;

using testsupport::DevService;

class PictureViewsTest : public QObject {
    Q_OBJECT
private:
    DevService service;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        testsupport::selectHost(testsupport::hostCandidate(service.host(), QStringLiteral("client-2")));
    }

    void posterArrivesThenShowsAtOnceElsewhere()
    {
        const QString address = service.baseUrl() + QStringLiteral("/images/poster-300x450.jpg");
        std::unique_ptr<NetworkImageView> first(ImageWidget::imageNetwork(address, 150, BoxFit::cover, 225, 8));
        QCOMPARE(first->state(), NetworkImageView::State::loading);
        QTRY_COMPARE(first->state(), NetworkImageView::State::ready);
        QTRY_COMPARE(first->imageOpacity(), 1.0);

        std::unique_ptr<NetworkImageView> second(ImageWidget::imageNetwork(address, 150, BoxFit::cover, 225, 8));
        QCOMPARE(second->state(), NetworkImageView::State::ready); // from memory, no fade
        QCOMPARE(second->imageOpacity(), 1.0);
    }

    void htmlAnswerEndsOnFallback()
    {
        QVERIFY(service.setFault(QStringLiteral("/images/poster-600x900.jpg"), QStringLiteral("html")));
        std::unique_ptr<NetworkImageView> view(ImageWidget::imageNetwork(
            service.baseUrl() + QStringLiteral("/images/poster-600x900.jpg"), 150, BoxFit::cover, 225));
        QTRY_COMPARE(view->state(), NetworkImageView::State::failed);
        service.clearFaults();
    }

    void decodedAtTheShownSize()
    {
        const QString address = service.baseUrl() + QStringLiteral("/images/poster-600x900.jpg?shown-size");
        const QUrl url(address);
        ImageLoader& loader = ImageLoader::forCurrentHost();
        const int sentBefore = loader.requestsSent();

        std::unique_ptr<NetworkImageView> small(ImageWidget::imageNetwork(address, 150, BoxFit::cover, 225));
        QTRY_COMPARE(small->state(), NetworkImageView::State::ready);
        QCOMPARE(loader.cached(url, QSize(150, 225)).value_or(QImage()).size(), QSize(150, 225));
        QVERIFY(!loader.cached(url, QSize(300, 450)));
        QVERIFY(!loader.cached(url)); // not held at its own size

        // A larger view decodes again from the disk cache, and the larger picture replaces the smaller.
        std::unique_ptr<NetworkImageView> large(ImageWidget::imageNetwork(address, 300, BoxFit::cover, 450));
        QTRY_COMPARE(large->state(), NetworkImageView::State::ready);
        QCOMPARE(loader.cached(url, QSize(150, 225)).value_or(QImage()).size(), QSize(300, 450));

        // Without a size the picture comes at its own size.
        QImage whole;
        bool done = false;
        // What the coroutine uses comes in as parameters: they live in its frame, where a
        // lambda's captures would die with the lambda at the end of the statement.
        auto loadWhole = [](ImageLoader& from, QUrl at, QImage& into, bool& finished) -> QCoro::Task<> {
            into = co_await from.load(at);
            finished = true;
        };
        QCoro::Task<> loading = loadWhole(loader, url, whole, done);
        QTRY_VERIFY(done);
        QCOMPARE(whole.size(), QSize(600, 900));
        QCOMPARE(loader.cached(url, QSize(300, 450)).value_or(QImage()).size(), QSize(600, 900));
        QCOMPARE(loader.requestsSent(), sentBefore + 1);
    }

    void svgPortraitRenders()
    {
        std::unique_ptr<NetworkSvgView> view(
            SvgWidget::svgNetwork(service.baseUrl() + QStringLiteral("/images/logo.svg"), 120, 120));
        QTRY_COMPARE(view->state(), NetworkSvgView::State::ready);
    }
};

QTEST_MAIN(PictureViewsTest)
#include "picture_views_test.moc"
