// The home carousel keeps every slide's actions with the slide: once the feed has arrived,
// the slide in view shows "اطلاعات بیشتر" (and "پیش نمایش" when the post has a preview) at its
// start, acting on its own post; while slides move (a drag or the slide animation), the slide
// that fills most of the band shows its own buttons moving with it. Checked over 20 openings
// of the home page against the stand-in service, for every slide of the carousel.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/storage/app_data.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/widgets/lazy_section_list.h"
#include "features/home/presentation/widgets/slider_widget.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "widgets/button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::profile;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;

namespace {

constexpr int openings = 20;
constexpr int animatedOpenings = 3; // the 800 ms slide is watched on these

// What is wrong with the buttons of `slider` right now (empty when nothing is).
QString buttonFault(const SliderWidget* slider)
{
    const int w = slider->width();
    const int shift = slider->slideShift();
    const int top = slider->height() - SliderSizes::bottomSpace - SliderSizes::buttonHeight;
    const auto check = [&](const AppButton* more, int index, int offset) -> QString {
        const QString at = QStringLiteral("slide %1 (shift %2): ").arg(index).arg(shift);
        if (index < 0 || index >= slider->posts().size())
            return at + QStringLiteral("no post");
        if (!more->isVisible())
            return at + QStringLiteral("its buttons are hidden");
        if (slider->slideOfButton(more) != index)
            return at + QStringLiteral("its button acts on slide %1").arg(slider->slideOfButton(more));
        const QPoint want(w - SliderSizes::startMargin - SliderSizes::buttonWidth + offset, top);
        if (more->pos() != want)
            return at + QStringLiteral("button at %1,%2, want %3,%4")
                            .arg(more->x())
                            .arg(more->y())
                            .arg(want.x())
                            .arg(want.y());
        return {};
    };
    if (qAbs(shift) * 2 <= w) {
        QString fault = check(slider->moreButton(), slider->currentIndex(), shift);
        const Post& post = slider->posts().value(slider->currentIndex());
        const bool demo = !post.movie_demo.value_or(QString()).isEmpty();
        if (fault.isEmpty() && slider->previewButton()->isVisible() != demo)
            fault = QStringLiteral("slide %1: preview button %2")
                        .arg(slider->currentIndex())
                        .arg(demo ? "missing" : "without a preview");
        return fault;
    }
    const int direction = shift > 0 ? 1 : -1;
    return check(slider->incomingMoreButton(), slider->incomingIndex(), shift - direction * w);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class CarouselTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DevService> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>(DevService::Config{.decoy = false});
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        registerAppFonts();
        setupLocator();
        AppData::resetForTests();
        testsupport::selectHost(testsupport::hostCandidate(m_service->host(), QStringLiteral("client-1")));
    }

    void everySlideShowsItsButtons()
    {
        for (int run = 0; run < openings; ++run) {
            auto page = std::make_unique<HomePage>(
                FeedSources{locator().get<MainRepository>(), locator().get<ProfileRepository>()});
            QSignalSpy loaded(page.get(), &FeedPage::loaded);
            page->resize(1050, 634);
            page->show();
            QVERIFY(loaded.wait(20000));
            SliderWidget* slider = nullptr;
            QTRY_VERIFY((slider = qobject_cast<SliderWidget*>(page->list()->builtView(0))) && slider->isVisible());
            const int count = int(slider->posts().size());
            QVERIFY2(count >= 2, "the feed's first section has no carousel to turn");
            QString fault = buttonFault(slider);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("opening %1: %2").arg(run).arg(fault)));

            // Every slide in turn, brought in by a drag: the incoming slide's buttons come in
            // with it, and at rest the slide keeps them.
            const int w = slider->width();
            const QPoint from(w / 2, slider->height() / 3);
            for (int k = 0; k < count; ++k) {
                const int before = slider->currentIndex();
                sendMouse(slider, QEvent::MouseButtonPress, from, Qt::LeftButton);
                sendMouse(slider, QEvent::MouseMove, from + QPoint(w / 5, 0), Qt::LeftButton);
                fault = buttonFault(slider);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("opening %1, short drag: %2").arg(run).arg(fault)));
                sendMouse(slider, QEvent::MouseMove, from + QPoint(w * 3 / 5, 0), Qt::LeftButton);
                fault = buttonFault(slider);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("opening %1, long drag: %2").arg(run).arg(fault)));
                sendMouse(slider, QEvent::MouseButtonRelease, from + QPoint(w * 3 / 5, 0), Qt::NoButton);
                QCOMPARE(slider->currentIndex(), (before + 1) % count);
                fault = buttonFault(slider);
                QVERIFY2(fault.isEmpty(),
                         qPrintable(QStringLiteral("opening %1, after the drag: %2").arg(run).arg(fault)));
            }

            // The slide animation: whatever moment is looked at, the slide filling most of the
            // band has its buttons.
            if (run < animatedOpenings) {
                QSignalSpy changed(slider, &SliderWidget::indexChanged);
                slider->step(+1);
                int looks = 0;
                while (changed.isEmpty()) {
                    fault = buttonFault(slider);
                    QVERIFY2(fault.isEmpty(),
                             qPrintable(QStringLiteral("opening %1, sliding: %2").arg(run).arg(fault)));
                    ++looks;
                    QVERIFY(looks < 1000);
                    QTest::qWait(8);
                }
                fault = buttonFault(slider);
                QVERIFY2(fault.isEmpty(),
                         qPrintable(QStringLiteral("opening %1, after the slide: %2").arg(run).arg(fault)));
            }
        }
    }

    void cleanupTestCase() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

QTEST_MAIN(CarouselTest)
#include "carousel_test.moc"
