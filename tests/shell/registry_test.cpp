// The registry: entries in registration order, lookups by type, and the one replaceable
// entry (the HTTP client) swapped for a new instance.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/provider/page_provider.h"
#include "core/provider/tool_bar_provider.h"
#include "core/utils/window_manager_helper.h"
#include "features/profile/data/user_provider.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::profile;

namespace {
// The number tells one instance from another, so a test can see which registration it got back.
struct FakeClient {
    int generation = 0;
};
} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setupFillsInOrderWithInitialState()
    {
        // A local registry leaves the shared one unfilled for the next test, whose first
        // setupLocator() call has to succeed.
        Locator registry;
        setupLocator(registry);
        const auto& order = registry.registrationOrder();
        // A lower bound, so further entries can be registered without touching this test; only the
        // first place is fixed.
        QVERIFY(order.size() >= 4);
        QVERIFY(order.front() == std::type_index(typeid(WindowManagerHelper)));
        QVERIFY(registry.get<PageProvider>().currentPage == PageNameEnum::home);
        QVERIFY(registry.get<ToolBarProvider>().isShow());
        QVERIFY(!registry.get<UserProvider>().data().has_value());
        // Lookups hand out the single instance.
        QCOMPARE(&registry.get<PageProvider>(), &registry.get<PageProvider>());
    }

    void secondInitialisationIsAnError()
    {
        setupLocator();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, setupLocator());
    }

    void clientEntryIsReplaced()
    {
        Locator registry;
        registry.registerSingleton(std::make_unique<FakeClient>(FakeClient{1}));
        // A type that is already registered is refused, not overwritten. The entry has to be
        // unregistered first, after which generation 2 is found and never the refused 9.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 registry.registerSingleton(std::make_unique<FakeClient>(FakeClient{9})));
        registry.unregister<FakeClient>();
        QVERIFY(!registry.isRegistered<FakeClient>());
        registry.registerSingleton(std::make_unique<FakeClient>(FakeClient{2}));
        QCOMPARE(registry.get<FakeClient>().generation, 2);
    }

    void settersNotifyBeforeReturning()
    {
        ToolBarProvider toolBar;
        // Starts as true, the opposite of the expected value, so only the observer can have made
        // it false.
        bool seen = true;
        QObject::connect(&toolBar, &ToolBarProvider::changed, [&] { seen = toolBar.isShow(); });
        toolBar.setIsShow(false);
        QCOMPARE(seen, false); // the observer ran synchronously
        QCOMPARE(toString(PageNameEnum::downloadManager), QStringLiteral("PageNameEnum.downloadManager"));
    }

    void windowSizeRule()
    {
        const auto options = WindowManagerHelper::windowOptions(QSizeF(1280, 720));
        // The window takes 82% of the screen's width and 88% of its height: 1280 × 0.82 = 1049.6
        // and 720 × 0.88 = 633.6. The values stay fractional here.
        QCOMPARE(options.size.width(), 1049.6);
        QCOMPARE(options.size.height(), 633.6);
        QCOMPARE(options.minimumSize, options.size);
        QCOMPARE(options.title, QStringLiteral("Tavora"));
        QVERIFY(options.titleBarHidden && !options.alwaysOnTop && !options.skipTaskbar);
        // Half of the space left over on each axis: (1920 - 1000) / 2 = 460 and (1080 - 600) / 2 =
        // 240.
        QCOMPARE(WindowManagerHelper::centred(QSizeF(1000, 600), QRect(0, 0, 1920, 1080)), QPointF(460, 240));
    }
};

// No widget is created here, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(RegistryTest)
#include "registry_test.moc"
