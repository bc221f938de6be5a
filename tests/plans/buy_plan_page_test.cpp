// The plans page against the stand-in service over real TLS, signed in with a real token:
// the plan cards' prices, the discount code (sent only once applied, rejected with the
// service's message), the back control that first returns to the list, the payment address
// handed to the desktop only with a web scheme, and the payment's result link.
#include "config/router/router.h"
#include "core/style/app_styles.h"
#include "core/utils/app_links.h"
#include "core/utils/snack_bar_queue.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/presentation/page/buy_plan_page.h"
#include "features/profile/presentation/widgets/buy_plan_parts.h"
#include "features/profile/presentation/widgets/plan_card.h"
#include "features/profile/repositories/plan_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "services/service_fixture.h"
#include "support/host_fixture.h"
#include "support/router_shell.h"
#include "widgets/app_bar.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/loading_indicator.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace tavora::app;
using namespace tavora::auth;
using namespace tavora::di;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace servicetest;
using testsupport::RouterShell;

namespace {

// Prefix of the service's routes. Faults and the request log are both keyed by the full path, so
// it goes in front of every endpoint named below.
const QString kApi = QStringLiteral("/wp-json/api/v1");
constexpr qint64 plainPlan = 1;      // 120,000 without a discount
constexpr qint64 discountedPlan = 5; // 120,000 offered for 90,000

// Reads the palette role a QLabel draws its text with, so the checks see the colour the label was
// given without grabbing pixels.
QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Receives what the page hands to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Filled in the order of the calls and emptied by init(). open() has to be invokable and take
    // a QUrl, because QDesktopServices finds it by name through the meta-object.
    QList<QUrl> opened;
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
};

// The service, the signed-in session and the router shell are set up once and shared by all tests.
// init() resets what a test leaves in the service, the snackbars and the recorder, while
// openPage() replaces the page itself.
class BuyPlanPageTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};
    // Created in initTestCase(), once fonts and locator are ready, and destroyed in
    // cleanupTestCase() while the application still exists.
    std::unique_ptr<RouterShell> m_shell;
    DesktopRecorder m_desktop;
    // Holds schemes the page must refuse as well as those it may open. With a handler for each, a
    // wrong hand-over is recorded here instead of starting a program on the machine running the
    // test.
    const QStringList m_schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"),
                                QStringLiteral("javascript"), QStringLiteral("tavora")};

    // Opens "/buy-plan" over "/home" and waits for the plans.
    BuyPlanPage* openPage()
    {
        // Removes whatever page the previous test left, so the stack is exactly home with one
        // fresh plans page on it and "back" has a known target.
        m_shell->router.replaceAll(QStringLiteral("/home"));
        nextRoute(QStringLiteral("/buy-plan"));
        auto* page = qobject_cast<BuyPlanPage*>(m_shell->router.currentPage());
        if (!page)
            return nullptr;
        // The spy exists before the flag is read and no event loop runs between the two, so the
        // signal cannot slip past. A page that has already finished skips the wait; a timeout
        // gives null, which callers check.
        QSignalSpy loaded(page, &BuyPlanPage::plansLoaded);
        if (page->loading && !loaded.wait(10000))
            return nullptr;
        return page;
    }

    // Clicks the card as a viewer would. It relies on planCards() having the same order as plans,
    // so that the index of the id is also the index of its card.
    static void selectPlan(BuyPlanPage* page, qint64 id)
    {
        for (int i = 0; i < page->plans.size(); ++i) {
            if (page->plans[i].id == id) {
                QTest::mouseClick(page->planCards().at(i), Qt::LeftButton);
                return;
            }
        }
        // QFAIL marks the test as failed but leaves just this helper; the caller carries on with
        // its next statement.
        QFAIL("the plan is not offered");
    }

    // The log keeps each request's body as text, so it is parsed a second time here. No request,
    // or a body that is not a JSON object, gives an empty object, which fails the comparison in
    // the caller.
    QJsonObject lastBody(const QString& path)
    {
        const QList<QJsonObject> requests = received(m_service, kApi + path);
        if (requests.isEmpty())
            return {};
        return QJsonDocument::fromJson(requests.last()[QStringLiteral("body")].toString().toUtf8()).object();
    }

    // Types `code`, presses "اعمال" and waits for the answer.
    static void applyCode(BuyPlanPage* page, const QString& code)
    {
        // Created before the click, so an answer cannot be missed however fast it is.
        QSignalSpy checked(page, &BuyPlanPage::discountChecked);
        page->codeController->setText(code);
        page->applyButton()->click();
        // Both the flag and the button must show loading as soon as click() returns, before any
        // event is processed.
        QVERIFY(page->discountLoading);
        QVERIFY(page->applyButton()->isLoading());
        QVERIFY(checked.wait(10000));
    }

    // Presses "پرداخت" twice (the second press comes while it loads) and waits for the answer.
    void pressPay(BuyPlanPage* page)
    {
        // Counting from here makes the final check independent of earlier purchases in the same
        // test: with none before, two presses must still leave one request.
        const qsizetype before = received(m_service, kApi + "/buy").size();
        QSignalSpy handled(page, &BuyPlanPage::paymentHandled);
        page->payButton()->click();
        QVERIFY(page->payButton()->isLoading());
        // Pressed while the first request is under way, this must send nothing; the count below
        // would otherwise be two higher.
        page->payButton()->click();
        QVERIFY(handled.wait(10000));
        QVERIFY(!page->payButton()->isLoading());
        QCOMPARE(received(m_service, kApi + "/buy").size(), before + 1);
    }

private Q_SLOTS:
    // The order matters: the service runs before its host is selected, the host is selected before
    // the login that is sent to it, and the locator is filled before a repository is taken from
    // it.
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        registerAppFonts();
        setupLocator();
        setUnauthorizedHandler([] {});
        AppData::resetForTests();
        testsupport::selectHost(testsupport::hostCandidate(m_service.host(), QStringLiteral("client-1")));
        QVERIFY(wait(locator().get<AuthRepository>().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        // What the service classes tell the viewer appears as a snackbar, as in the window.
        setUserMessageSink([](const QString& message, const QColor& color) { showSnackBar(message, color); });
        // From here on QDesktopServices::openUrl calls the recorder for these schemes instead of
        // the system's own handler.
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, &m_desktop, "open");
        // The routes hold factories, so each visit to "/buy-plan" builds a new page with the
        // repositories the locator has at that time.
        m_shell = std::make_unique<RouterShell>(
            QList<RouteDefinition>{
                {QStringLiteral("/home"), false, [] { return new QWidget; }},
                {QStringLiteral("/buy-plan"), false,
                 [] { return new BuyPlanPage(locator().get<PlanRepository>(), locator().get<ProfileRepository>()); }}},
            QSize(1400, 900));
        // isVisible() is true only when every ancestor is shown as well, so the visibility checks
        // in the tests depend on this.
        m_shell->window.show();
    }

    // Runs before each test and each data row. Clearing the snackbar queue matters because several
    // tests check that nothing is showing, or read the current message.
    void init()
    {
        m_service.clearFaults();
        m_service.clearRequests();
        snackBarQueue().clear();
        m_desktop.opened.clear();
    }

    void cleanupTestCase()
    {
        // The handlers point to m_desktop, so they are removed while it still exists.
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        m_shell.reset();
        wait(AppData::saveAccessToken(QString()));
        setUserMessageSink({});
    }

    // A row names a plan, the texts on its card and the amount due. With an offer of 90,000 on
    // 120,000 the amount follows the offer.
    void cardsAndAmountToPay_data()
    {
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("priceOff"); // empty: no discounted price shown
        QTest::addColumn<QString>("pays");
        QTest::newRow("no discount") << plainPlan << "120,000"
                                     << ""
                                     << "120,000";
        QTest::newRow("discounted") << discountedPlan << "120,000"
                                    << "90,000"
                                    << "90,000";
    }

    void cardsAndAmountToPay()
    {
        QFETCH(qint64, plan);
        QFETCH(QString, price);
        QFETCH(QString, priceOff);
        QFETCH(QString, pays);
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        QCOMPARE(page->planCards().size(), 5); // in the order the service sent them
        QCOMPARE(page->plans.first().id, plainPlan);
        QCOMPARE(page->plans.at(1).id, discountedPlan);
        QVERIFY(page->planList()->isVisible());

        // The two plans under test are the first two the service sends, as checked just above, so
        // anything but the first id means position 1.
        const qsizetype index = page->plans.first().id == plan ? 0 : 1;
        PlanCard* card = page->planCards().at(index);
        QCOMPARE(textColour(card->label("planName")), AppColors::yellow0A);
        QLabel* full = card->label("planPrice");
        QCOMPARE(full->text(), price);
        QCOMPARE(card->label("planCurrency")->text(), QStringLiteral("تومان"));
        QCOMPARE(textColour(card->label("planCurrency")), AppColors::grey);
        QCOMPARE(card->label("planCurrency")->font().pixelSize(), 12);
        // The cast gives null for an ordinary label, so the label's class tells which of the two
        // price layouts the card has used.
        auto* struck = qobject_cast<StruckPriceLabel*>(full);
        if (priceOff.isEmpty()) {
            // One yellow price, regular 16.
            QVERIFY(!struck);
            QVERIFY(!card->label("planPriceOff"));
            QCOMPARE(textColour(full), AppColors::yellow0A);
            QCOMPARE(full->font().pixelSize(), 16);
        } else {
            // The full price crossed out in small grey, over the discounted price in yellow.
            QVERIFY(struck);
            QCOMPARE(struck->strikeThickness, 2);
            QCOMPARE(struck->strikeColor(), AppColors::grey);
            QCOMPARE(textColour(full), AppColors::grey);
            QCOMPARE(full->font().pixelSize(), 12);
            QLabel* off = card->label("planPriceOff");
            QCOMPARE(off->text(), priceOff);
            QCOMPARE(textColour(off), AppColors::yellow0A);
            QCOMPARE(off->font().pixelSize(), 16);
            // The labels may sit in different parents, so both positions are mapped to the card
            // before their heights are compared.
            QVERIFY(struck->mapTo(card, QPoint()).y() < off->mapTo(card, QPoint()).y());
        }

        // Choosing a plan swaps the views within the same page: the list hides, the checkout
        // appears with its own copy of the card, and no discount line is shown yet.
        selectPlan(page, plan);
        QCOMPARE(page->selectedPlan->id, plan);
        QVERIFY(page->checkout()->isVisible());
        QVERIFY(!page->planList()->isVisible());
        QCOMPARE(page->selectedCard()->label("planPrice")->text(), price);
        QCOMPARE(page->payAmountLabel()->text(), pays);
        QVERIFY(!page->discountLabel()->isVisible());
    }

    void typedCodeIsNotSentUnlessApplied()
    {
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        selectPlan(page, discountedPlan);
        page->codeController->setText(QStringLiteral("TAVORA20"));
        pressPay(page);
        // Compares the whole object, so a "code" key would fail the test even with an empty value.
        QCOMPARE(lastBody(QStringLiteral("/buy")), QJsonObject({{QStringLiteral("plan_id"), discountedPlan}}));
        QVERIFY(received(m_service, kApi + "/check-discount").isEmpty());
        // The service's payment page went to the desktop; the page stays, waiting for the link.
        QCOMPARE(m_desktop.opened.size(), 1);
        // The order number at the end is the service's to choose, so the address is compared up to
        // it.
        QVERIFY(m_desktop.opened.first().toString().startsWith(QString(m_service.baseUrl() + "/payment?order=")));
        QCOMPARE(m_shell->router.currentPath(), QStringLiteral("/buy-plan"));
    }

    void appliedCodeChangesTheAmount()
    {
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        selectPlan(page, discountedPlan);
        // The blanks are there on purpose: the request must carry the code without them, and so
        // must the purchase later on.
        applyCode(page, QStringLiteral("  TAVORA20 "));
        QCOMPARE(lastBody(QStringLiteral("/check-discount")),
                 QJsonObject({{QStringLiteral("plan_id"), discountedPlan},
                              {QStringLiteral("code"), QStringLiteral("TAVORA20")}}));
        QVERIFY(page->discount);
        QVERIFY(page->appliedLabel()->isVisible());
        QVERIFY(!page->codeController->isVisible());
        QCOMPARE(textColour(page->appliedLabel()), AppColors::green1E);
        QVERIFY(page->discountLabel()->isVisible());
        // The code takes a fifth off the offered price, not the full one: 90,000 less 18,000
        // leaves 72,000. Reckoned from 120,000 the discount would have been 24,000.
        QCOMPARE(page->discountLabel()->text(), QStringLiteral("18,000"));
        QCOMPARE(page->payAmountLabel()->text(), QStringLiteral("72,000"));

        // Paying after the code was accepted must send it along, unlike a code that was merely
        // typed.
        pressPay(page);
        QCOMPARE(lastBody(QStringLiteral("/buy")), QJsonObject({{QStringLiteral("plan_id"), discountedPlan},
                                                                {QStringLiteral("code"), QStringLiteral("TAVORA20")}}));
    }

    void emptyCodeIsNotChecked()
    {
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        selectPlan(page, plainPlan);
        page->codeController->setText(QStringLiteral("   "));
        page->applyButton()->click();
        // A code of blanks must be turned away before loading starts, so this is checked directly
        // after the click. The wait that follows gives a stray request time to reach the log.
        QVERIFY(!page->discountLoading);
        QTest::qWait(100);
        QVERIFY(received(m_service, kApi + "/check-discount").isEmpty());
    }

    void rejectedCodeKeepsTheInput()
    {
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        selectPlan(page, plainPlan);
        // Enter in the field sends the code as "اعمال" does.
        QSignalSpy checked(page, &BuyPlanPage::discountChecked);
        page->codeController->setText(QStringLiteral("NOPE"));
        QTest::keyClick(page->codeController->field(), Qt::Key_Return);
        QVERIFY(checked.wait(10000));
        QVERIFY(!page->discount);
        QVERIFY(snackBarQueue().isShowing());
        // This is the service's own text, passed on through the message sink that initTestCase()
        // connects to the snackbars.
        QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("کد تخفیف معتبر نیست"));
        QCOMPARE(snackBarQueue().currentColor(), AppColors::red);
        // A refused code stays in its field so it can be corrected, and the amount remains the
        // full 120,000 of a plan without an offer.
        QVERIFY(page->codeController->isVisible());
        QCOMPARE(page->codeController->text(), QStringLiteral("NOPE"));
        QVERIFY(!page->appliedLabel()->isVisible());
        QCOMPARE(page->payAmountLabel()->text(), QStringLiteral("120,000"));
    }

    void backReturnsToTheListFirst()
    {
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        selectPlan(page, discountedPlan);
        applyCode(page, QStringLiteral("OFF50000"));
        QVERIFY(page->discount);

        // With a plan chosen, back undoes the choice and stays on the route. The plan, the
        // accepted discount and the typed code must go together, or the next choice would start
        // with leftovers.
        page->appBarWidget()->backButton()->click();
        QCOMPARE(m_shell->router.currentPath(), QStringLiteral("/buy-plan"));
        QVERIFY(!page->selectedPlan);
        QVERIFY(!page->discount);
        QCOMPARE(page->codeController->text(), QString());
        QVERIFY(page->planList()->isVisible());
        QVERIFY(!page->checkout()->isVisible());

        // Chosen again, the plan starts without the discount.
        selectPlan(page, discountedPlan);
        QVERIFY(page->codeController->isVisible());
        // 90,000 is the plan's offered price, so nothing of the earlier code is left in the sum.
        QCOMPARE(page->payAmountLabel()->text(), QStringLiteral("90,000"));

        // The first press leaves the plan that was just chosen again, the second has no choice
        // left to undo and closes the page.
        page->appBarWidget()->backButton()->click();
        page->appBarWidget()->backButton()->click();
        QCOMPARE(m_shell->router.currentPath(), QStringLiteral("/home"));
    }

    void paymentAddressNeedsAWebScheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://pay.example/gate?order=7" << true;
        QTest::newRow("http") << "http://pay.example/gate?order=7" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // This address has the form of a successful result link. Coming from the purchase answer
        // it must be refused like the other schemes, and the test also checks that it never enters
        // AppLinks.
        QTest::newRow("own scheme") << "tavora://payment?status=ok" << false;
        QTest::newRow("no scheme") << "/payment?order=7" << false;
    }

    void paymentAddressNeedsAWebScheme()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        const QJsonObject answer{{QStringLiteral("url"), url}};
        // A "json:" fault makes the service answer with the text after the prefix. It is set on
        // the purchase alone, so the plans still load normally.
        QVERIFY(m_service.setFault(kApi + "/buy",
                                   QStringLiteral("json:") +
                                       QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))));
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        // Listens before the payment starts, so a link raised at any time during it would be
        // counted.
        QSignalSpy links(&AppLinks::instance(), &AppLinks::linkReceived);
        selectPlan(page, plainPlan);
        pressPay(page);
        // A web address reaches the desktop unchanged and without a message. Any other is not
        // handed over, and the viewer is told in red that the payment page did not open.
        if (opened) {
            QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl(url)});
            QVERIFY(!snackBarQueue().isShowing());
        } else {
            QVERIFY(m_desktop.opened.isEmpty());
            QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("صفحه پرداخت باز نشد."));
            QCOMPARE(snackBarQueue().currentColor(), AppColors::red);
        }
        QVERIFY(links.isEmpty());
        QCOMPARE(m_shell->router.currentPath(), QStringLiteral("/buy-plan"));
    }

    void refusedPurchaseOpensNothing()
    {
        QVERIFY(m_service.setFault(kApi + "/buy", QStringLiteral("status:400")));
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        selectPlan(page, plainPlan);
        pressPay(page);
        QVERIFY(m_desktop.opened.isEmpty());
        QCOMPARE(snackBarQueue().currentColor(), AppColors::red);
        // The text comes from the service's answer, which shows that the reason for a refusal is
        // passed on instead of a general message.
        QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("fault: status 400"));
    }

    void failedPlanListShowsNoCards()
    {
        QVERIFY(m_service.setFault(kApi + "/plan-buy", QStringLiteral("status:500")));
        BuyPlanPage* page = openPage();
        // A page comes back from openPage() only if loading has ended, so this also shows that a
        // failed request does not leave the page waiting.
        QVERIFY(page);
        QVERIFY(page->planCards().isEmpty());
        QVERIFY(!page->loadingIndicator()->isVisible());
        // The list view stays in place without cards: its text of features is still shown.
        QVERIFY(page->planList()->findChild<QLabel*>(QStringLiteral("features"))->isVisible());
    }

    void resultLinks()
    {
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        // Becomes null by itself when the page is destroyed, which lets the last check look at the
        // page's fate without touching a dangling pointer.
        QPointer<BuyPlanPage> guard(page);
        selectPlan(page, plainPlan);

        // A failed payment changes nothing.
        AppLinks::instance().offer(QStringLiteral("tavora://payment?status=error&order=3"));
        // Leaves time for a wrong reaction, such as a request for the user's data, to show before
        // the checks below.
        QTest::qWait(200);
        QCOMPARE(m_shell->router.currentPath(), QStringLiteral("/buy-plan"));
        QVERIFY(page->selectedPlan);
        QVERIFY(!snackBarQueue().isShowing());
        QVERIFY(received(m_service, kApi + "/get-info").isEmpty());

        // A successful one refreshes the user, says so and goes back once, even when the
        // desktop hands the link over twice.
        QSignalSpy user(&locator().get<UserProvider>(), &UserProvider::changed);
        AppLinks::instance().offer(QStringLiteral("tavora://payment?status=ok&order=3"));
        AppLinks::instance().offer(QStringLiteral("tavora://payment?status=ok&order=3"));
        // No event loop runs after the two offers, so the first link must have closed the page
        // synchronously. Had the second one counted too, there would be a waiting message and
        // another request for the user.
        QCOMPARE(m_shell->router.currentPath(), QStringLiteral("/home"));
        QVERIFY(snackBarQueue().isShowing());
        QCOMPARE(snackBarQueue().currentMessage(), QStringLiteral("خرید شما با موفقیت انجام شد."));
        QCOMPARE(snackBarQueue().currentColor(), AppColors::green1E);
        QCOMPARE(snackBarQueue().pendingCount(), 0);
        QVERIFY(user.wait(10000));
        QCOMPARE(received(m_service, kApi + "/get-info").size(), 1);
        // The page is not necessarily deleted at the moment the route changes, so its end is
        // polled for.
        QTRY_VERIFY(!guard); // the page is gone, its subscription with it
    }

    void featuresText()
    {
        const QStringList lines = planFeaturesText().split(u'\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.first(), QStringLiteral("آرشیو فوق العاده ای داره"));
        // Every line but the first starts with exactly two spaces; the second condition rules out
        // a third.
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY(lines[i].startsWith(QStringLiteral("  ")) && !lines[i].startsWith(QStringLiteral("   ")));
        // U+200C is the zero-width non-joiner. It cannot be seen in source text, so it is written
        // by its code point to keep it from being lost in an edit.
        QCOMPARE(lines[4], QString(QStringLiteral("  پشتیبانی اپلیکیشن فوق") + QChar(0x200C) +
                                   QStringLiteral("العاده") + QChar(0x200C) + QStringLiteral("س")));
        QCOMPARE(lines[5], QStringLiteral("  هرفیلمی نبود هم کافیه درخواست بدی"));
    }

    // For review by eye: TAVORA_PLANS_SCREENSHOTS=<folder> saves the two views there.
    void savePagesForReview()
    {
        const QString folder = qEnvironmentVariable("TAVORA_PLANS_SCREENSHOTS");
        // An ordinary run reports this as skipped, not passed, since no pictures were asked for.
        if (folder.isEmpty())
            QSKIP("TAVORA_PLANS_SCREENSHOTS not set");
        auto save = [this, folder](const char* name) {
            QTest::qWait(100); // laid out and painted as on screen
            // The folder has to exist already, as saving a pixmap does not create it.
            m_shell->window.grab().save(folder + QLatin1Char('/') + QLatin1String(name));
        };
        BuyPlanPage* page = openPage();
        QVERIFY(page);
        save("plans.png");
        selectPlan(page, discountedPlan);
        save("plan-selected.png");
        // Shows the code typed but not yet applied. applyCode() then sets the same text again and
        // waits for the answer, so the last picture has the discount in place.
        page->codeController->setText(QStringLiteral("TAVORA20"));
        save("plan-code.png");
        applyCode(page, QStringLiteral("TAVORA20"));
        save("plan-discount.png");
    }
};

QTEST_MAIN(BuyPlanPageTest)
#include "buy_plan_page_test.moc"
