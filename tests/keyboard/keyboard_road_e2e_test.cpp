// The keyboard-only road in the real window against the stand-in service: from home, only key
// presses reach a film's title page (Tab to a poster row, the arrows, Enter), its links page
// (Tab to "دانلود و تماشا", Enter), start playback (Tab to a row's play button, Enter), pause
// with Space, seek with Right, enter full screen with F, leave it with Escape, and go back to
// the links page with Alt+Right; Ctrl+F then opens the search page.
#include "core/player/mpv_player.h"
#include "core/provider/tool_bar_provider.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/page/post_details_page/post_player_page.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "features/home/presentation/widgets/moive_widget.h"
#include "signed_in_app.h"
#include "widgets/button.h"
#include "widgets/keyboard/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::player;
using namespace tavora::routing;
using namespace tavora::shell;
using namespace tavora::widgets;

namespace {

void key(QWidget* window, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key(code), modifiers);
}

// Presses Tab until `wanted` holds for the focused widget; false after `limit` presses.
bool tabTo(QWidget* window, const std::function<bool(QWidget*)>& wanted, int limit = 400)
{
    for (int i = 0; i < limit; ++i) {
        if (QWidget* focus = QApplication::focusWidget(); focus && wanted(focus))
            return true;
        key(window, Qt::Key_Tab);
    }
    return false;
}

// The section of a row of film posters.
const MoiveWidget* filmsRowOwner(QWidget* widget)
{
    auto* row = qobject_cast<CardRowView*>(widget);
    if (!row)
        return nullptr;
    for (QWidget* w = row->parentWidget(); w; w = w->parentWidget()) {
        if (auto* section = qobject_cast<MoiveWidget*>(w)) {
            const bool films = section->style() == MoiveWidget::Style::horizontal &&
                               section->section().posts.size() >= 2 &&
                               section->section().posts.first().post_type == QStringLiteral("movies");
            return films ? section : nullptr;
        }
    }
    return nullptr;
}

} // namespace

class KeyboardRoadTest : public QObject {
    Q_OBJECT
private:
    testsupport::SignedInApp fixture;

private Q_SLOTS:
    void initTestCase() { QVERIFY(fixture.prepare()); }
    void cleanupTestCase() { fixture.finish(); }

    void fromHomeToPlaybackAndBackWithKeysOnly()
    {
        QVERIFY(fixture.openAtHome());
        MyApp& app = *fixture.app;
        AppRouter& router = app.router();
        QTRY_VERIFY_WITH_TIMEOUT(!app.findChildren<MoiveWidget*>().isEmpty(), 20000);
        QTest::qWait(300);

        // Home: Tab to the first row of film posters; the ring shows; Left moves to the second
        // poster (right to left), Enter opens it.
        QVERIFY2(tabTo(&app, [](QWidget* w) { return filmsRowOwner(w) != nullptr; }), "no poster row reached");
        auto* row = qobject_cast<CardRowView*>(QApplication::focusWidget());
        const MoiveWidget* section = filmsRowOwner(row);
        QVERIFY(FocusRing::instance()->isShown());
        QCOMPARE(FocusRing::instance()->target(), row);
        QCOMPARE(row->currentIndex().row(), 0);
        key(&app, Qt::Key_Left);
        QCOMPARE(row->currentIndex().row(), 1);
        const qint64 filmId = *section->section().posts.at(1).id;
        key(&app, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router.currentPath(), QStringLiteral("/movie-details"), 5000);
        auto* details = qobject_cast<PostDetailsPage*>(router.currentPage());
        QVERIFY(details);
        QTRY_VERIFY_WITH_TIMEOUT(details->details && !details->loading, 15000);
        QCOMPARE(details->details->id, std::optional<qint64>(filmId));

        // The title page: Tab to the main button, Enter.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     auto* b = details->findChild<AppButton*>(QStringLiteral("mainButton"));
                                     return b && b->buttonText() == QStringLiteral("دانلود و تماشا");
                                 }()),
                                 10000);
        QVERIFY2(tabTo(&app, [](QWidget* w) { return w->objectName() == QStringLiteral("mainButton"); }),
                 "the main button was not reached");
        key(&app, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router.currentPath(), QStringLiteral("/post-link"), 5000);

        // The links page: Tab to a row's play button, Enter.
        QTRY_VERIFY_WITH_TIMEOUT(router.currentPage()->findChild<QWidget*>(QStringLiteral("playButton")), 5000);
        QVERIFY2(tabTo(&app, [](QWidget* w) { return w->objectName() == QStringLiteral("playButton"); }),
                 "no play button reached");
        key(&app, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router.currentPath(), QStringLiteral("/post-player"), 5000);
        auto* player = qobject_cast<PostPlayerPage*>(router.currentPage());
        QVERIFY(player);
        MpvPlayer* engine = player->player();
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.3 && engine->duration() > 10, 20000);

        // Space pauses, Right seeks 10 seconds on.
        key(&app, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(engine->isPaused(), 3000);
        const double at = engine->position();
        key(&app, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(engine->position() - (at + 10)) < 1.5, 5000);
        QVERIFY(engine->isPaused());

        // F: full screen without the title bar; Escape leaves it.
        key(&app, Qt::Key_F);
        QVERIFY(player->isFullScreen());
        QVERIFY(!locator().get<ToolBarProvider>().isShow());
        QTRY_VERIFY_WITH_TIMEOUT(app.isFullScreen(), 3000);
        key(&app, Qt::Key_Escape);
        QVERIFY(!player->isFullScreen());
        QVERIFY(locator().get<ToolBarProvider>().isShow());
        QTRY_VERIFY_WITH_TIMEOUT(!app.isFullScreen(), 3000);
        QCOMPARE(router.currentPath(), QStringLiteral("/post-player"));

        // Alt+Right: back to the links page.
        key(&app, Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(router.currentPath(), QStringLiteral("/post-link"), 5000);

        // Ctrl+F: the search page, as its side-menu item opens it.
        key(&app, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(router.currentPath(), QStringLiteral("/search"), 5000);
        QVERIFY(locator().get<PageProvider>().currentPage == PageNameEnum::search);
        QVERIFY(!router.canPop());
    }
};

QTEST_MAIN(KeyboardRoadTest)
#include "keyboard_road_e2e_test.moc"
