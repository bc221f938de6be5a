// The title requests page against the stand-in service: the status colours by exact letters,
// the type each form sends, the form's rules, and a withdrawal that is not undone on screen.
#include "account_fixture.h"
#include "features/home/presentation/widgets/paged_grid.h"
#include "features/profile/data/request_status.h"
#include "features/profile/presentation/page/movie_request_page.h"
#include "features/profile/presentation/widgets/request_card.h"
#include "features/profile/presentation/widgets/request_form.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSvgRenderer>

using namespace tavora::di;
using namespace tavora::profile;
using namespace tavora::widgets;

using namespace accounttest;

namespace {

// The stand-in's demo account asks for titles in every status.
const QString kLogin = QStringLiteral("demo");
const QString kPassword = QStringLiteral("demo1234");

// Built from code points here, independently of the page's own table.
QString fromCodePoints(std::initializer_list<char16_t> points)
{
    QString text;
    for (char16_t c : points)
        text.append(QChar(c));
    return text;
}

// "در انتظار بررس" followed by the given last letter.
QString pendingWith(char16_t lastYeh)
{
    // Only the fifteenth and last code point varies. Calls with different letters give strings of
    // equal length that can look the same on screen and still compare unequal.
    return fromCodePoints(
        {0x62F, 0x631, 0x20, 0x627, 0x646, 0x62A, 0x638, 0x627, 0x631, 0x20, 0x628, 0x631, 0x631, 0x633, lastYeh});
}

// "ف?لم شما قرار گرفت" with the given yeh.
QString filmPlacedWith(char16_t yeh)
{
    return fromCodePoints({0x641, yeh, 0x644, 0x645, 0x20, 0x634, 0x645, 0x627, 0x20, 0x642, 0x631, 0x627, 0x631, 0x20,
                           0x6AF, 0x631, 0x641, 0x62A});
}

// "سر?ال درخواست? وجود داشت" with the given letters.
QString seriesExistedWith(char16_t yeh, char16_t lastYeh)
{
    // The two letters are passed separately because known statuses mix them: Arabic yeh in the
    // first word can go with alef maksura at the end of the third.
    return fromCodePoints({0x633, 0x631,   yeh,  0x627, 0x644, 0x20,  0x62F, 0x631, 0x62E, 0x648, 0x627, 0x633,
                           0x62A, lastYeh, 0x20, 0x648, 0x62C, 0x648, 0x62F, 0x20,  0x62F, 0x627, 0x634, 0x62A});
}

// "سر?ال درخواست? موجود نبود" with the given letters.
QString seriesMissingWith(char16_t yeh, char16_t lastYeh)
{
    return fromCodePoints({0x633,   0x631, yeh,   0x627, 0x644, 0x20,  0x62F, 0x631, 0x62E, 0x648, 0x627, 0x633, 0x62A,
                           lastYeh, 0x20,  0x645, 0x648, 0x62C, 0x648, 0x62F, 0x20,  0x646, 0x628, 0x648, 0x62F});
}

// "رفت برا? بررس?" with the given letters.
QString sentForReviewWith(char16_t first, char16_t second)
{
    return fromCodePoints(
        {0x631, 0x641, 0x62A, 0x20, 0x628, 0x631, 0x627, first, 0x20, 0x628, 0x631, 0x631, 0x633, second});
}

// These three letters look alike at the end of a word in many fonts but are different code units.
// QString's == compares code units without normalising them, so a status spelled with the wrong
// one is a different string.
constexpr char16_t persianYeh = 0x6CC;
constexpr char16_t arabicYeh = 0x64A;
constexpr char16_t alefMaksura = 0x649;

void click(QAbstractButton* button)
{
    // A failed check returns from this helper only. The test is marked as failed, but the caller
    // goes on with its next line.
    QVERIFY(button);
    // isVisible() is false when any ancestor is hidden, so a click on a button of the form also
    // shows that the form itself is on screen.
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// One service, signed in once, serves all the tests, while each test that needs a page opens its
// own. What a test sends can therefore still be in the lists that a later test loads.
class MovieRequestPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountService> m_stand;

    // A page shown at a desktop size, its first load done.
    std::unique_ptr<MovieRequestPage> openPage()
    {
        auto page = std::make_unique<MovieRequestPage>(locator().get<ProfileRepository>());
        // Connected before the event loop runs, because a spy does not see signals emitted before
        // it exists.
        QSignalSpy loaded(page.get(), &MovieRequestPage::loaded);
        page->resize(1400, 900);
        page->show();
        // QVERIFY expands to a plain return, which a function with a result cannot use. Failure is
        // reported as null instead, and each caller checks the page before touching it.
        if (!QTest::qWaitForWindowExposed(page.get()) || !loaded.wait(10000))
            return nullptr;
        return page;
    }

    static void fill(MovieRequestPage& page, const QString& en, const QString& fa, const QString& year)
    {
        // The texts go in exactly as given, blanks included, so that the tests can see what the
        // page itself does with them.
        page.nameEn->setText(en);
        page.nameFa->setText(fa);
        page.year->setText(year);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stand = std::make_unique<AccountService>();
        // When a check fails in initTestCase, Qt Test runs none of the test functions, so no test
        // works on an account that is not signed in.
        QVERIFY(m_stand->signIn(kLogin, kPassword));
    }

    void init()
    {
        // Qt Test calls init() before every data row, not just every function. Without it a
        // "status:500" set by one test would reach the next, and exact counts such as size() == 1
        // would include older requests and the sign-in.
        m_stand->service().clearFaults();
        m_stand->service().clearRequests();
    }

    void cleanupTestCase() { m_stand.reset(); }

    // Qt Test finds the rows by name: the function has to be called like its test with "_data"
    // added. QFETCH then looks up each column by its name and type, so both must match on the two
    // sides.
    void statusColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        const QColor green = AccountColors::success;
        const QColor red = AccountColors::failure;
        const QColor yellow = AccountColors::pending;
        const QColor plain = AccountColors::lightWhite;
        // As the service writes them.
        QTest::newRow("film placed") << filmPlacedWith(persianYeh) << green;
        // Unlike the rows built from code points, this literal holds its yeh as typed. An editor
        // or keyboard that swaps it for a look-alike changes the tested string without any visible
        // sign.
        QTest::newRow("series placed") << QStringLiteral("سریال شما قرار گرفت") << green;
        QTest::newRow("series existed (Arabic letters)") << seriesExistedWith(arabicYeh, alefMaksura) << green;
        QTest::newRow("film existed (Arabic letters)")
            << fromCodePoints({0x641, arabicYeh, 0x644, 0x645, 0x20,        0x62F, 0x631, 0x62E,
                               0x648, 0x627,     0x633, 0x62A, alefMaksura, 0x20,  0x648, 0x62C,
                               0x648, 0x62F,     0x20,  0x62F, 0x627,       0x634, 0x62A})
            << green;
        QTest::newRow("film missing (Arabic letters)")
            << fromCodePoints({0x641, arabicYeh, 0x644, 0x645, 0x20,        0x62F, 0x631, 0x62E,
                               0x648, 0x627,     0x633, 0x62A, alefMaksura, 0x20,  0x645, 0x648,
                               0x62C, 0x648,     0x62F, 0x20,  0x646,       0x628, 0x648, 0x62F})
            << red;
        // Film and series do not share a spelling. The film row above is red with Arabic yeh in
        // its first word, this one with Persian yeh, and "series missing all Arabic" below expects
        // plain. Folding the letters together in getStatusColor() would turn that row red.
        QTest::newRow("series missing (mixed letters)") << seriesMissingWith(persianYeh, alefMaksura) << red;
        QTest::newRow("pending") << pendingWith(persianYeh) << yellow;
        QTest::newRow("sent for review (alef maksura twice)") << sentForReviewWith(alefMaksura, alefMaksura) << yellow;
        // The same words with other letters are not known statuses.
        QTest::newRow("pending with alef maksura") << pendingWith(alefMaksura) << plain;
        // Of the three spellings of the last letter only Persian yeh is yellow, so each of the
        // other two has a row of its own.
        QTest::newRow("pending with Arabic yeh") << pendingWith(arabicYeh) << plain;
        QTest::newRow("film placed with Arabic yeh") << filmPlacedWith(arabicYeh) << plain;
        QTest::newRow("series existed in Persian letters") << seriesExistedWith(persianYeh, persianYeh) << plain;
        QTest::newRow("series missing all Arabic") << seriesMissingWith(arabicYeh, alefMaksura) << plain;
        QTest::newRow("sent for review in Persian letters") << sentForReviewWith(persianYeh, persianYeh) << plain;
        // + binds tighter than <<, so the space joins the status before the row takes it. The
        // result has 16 code units instead of 15, which rules out both trimming and matching by
        // prefix.
        QTest::newRow("trailing space") << pendingWith(persianYeh) + u' ' << plain;
        // An empty status is treated like any unknown one: it gets the plain colour, not an error.
        QTest::newRow("empty") << QString() << plain;
        QTest::newRow("another status") << QStringLiteral("بررسی شد") << plain;
    }

    void statusColours()
    {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        // This tests the lookup alone, without a page. That the cards really use these colours is
        // checked in cardsFollowTheService().
        QCOMPARE(getStatusColor(status), colour);
    }

    // The cards come in the order received, each status in its colour; the look-alike status
    // the stand-in sends stays light white.
    void cardsFollowTheService()
    {
        auto page = openPage();
        QVERIFY(page);
        QVERIFY(!page->showsLoading());
        // A lower bound, because the service keeps what is sent to it (sendsTheChosenType() finds
        // its title in the reloaded list), so the length depends on the tests that ran before.
        QVERIFY(page->requests.size() >= 9);
        const QList<RequestCard*> cards = page->requestCards();
        // Equal sizes are checked first, since the loop below uses one index for both lists.
        QCOMPARE(cards.size(), page->requests.size());
        // Maps status text to card colour. Cards with the same text overwrite each other, so the
        // last one counts.
        QHash<QString, QColor> shown;
        for (int i = 0; i < cards.size(); ++i) {
            QCOMPARE(cards[i]->request(), page->requests[i]);
            shown.insert(cards[i]->statusLabel()->text(), cards[i]->statusColor());
        }
        // value() returns an invalid colour for a missing key, so a status that no card shows
        // fails the comparison.
        QCOMPARE(shown.value(pendingWith(persianYeh)), AccountColors::pending);
        QCOMPARE(shown.value(pendingWith(alefMaksura)), AccountColors::lightWhite);
        QCOMPARE(shown.value(seriesExistedWith(arabicYeh, alefMaksura)), AccountColors::success);
        saveScreenshot(*page, QStringLiteral("requests"));
        QCOMPARE(page->titles.size(), 4);
        // The requests are asked for first, then the titles.
        QStringList order;
        // With the API prefix removed, "/wp-json/api/v1/list-request" becomes "/list-request".
        for (const QJsonValue& entry : m_stand->service().requests())
            order << entry.toObject()[QStringLiteral("path")].toString().remove(kApi);
        // The whole list is compared, so this also shows that opening the page sends nothing else.
        // It relies on init() having cleared the sign-in request.
        QCOMPARE(order, (QStringList{QStringLiteral("/list-request"), QStringLiteral("/list-movie-request")}));

        // The titles tab: the grid of the titles, the tab button green.
        click(page->titlesTabButton());
        QVERIFY(page->titlesTab);
        QVERIFY(page->titlesGrid()->isVisible());
        QCOMPARE(page->titlesGrid()->count(), 4);
        saveScreenshot(*page, QStringLiteral("requested-titles"));
        // The list was taken before the tab changed, so the same card objects must now be hidden.
        QVERIFY(!cards.first()->isVisible());
    }

    void sendsTheChosenType_data()
    {
        QTest::addColumn<QStringList>("typeTaps"); // "film" / "series", in order
        QTest::addColumn<QString>("type");
        // Every row opens a new page, so this one sees the type a page starts with. Once a form
        // has been left, the next form on that page starts with film instead.
        QTest::newRow("series when the page opens") << QStringList{} << QStringLiteral("series");
        // The button's word and the service's word differ: film is sent as "movies".
        QTest::newRow("film") << QStringList{QStringLiteral("film")} << QStringLiteral("movies");
        QTest::newRow("film, then series")
            << QStringList{QStringLiteral("film"), QStringLiteral("series")} << QStringLiteral("series");
    }

    void sendsTheChosenType()
    {
        QFETCH(QStringList, typeTaps);
        QFETCH(QString, type);
        auto page = openPage();
        QVERIFY(page);
        // Drops the two list requests made while opening. The count of "/list-movie-request" at
        // the end of the test is then 1 for the reload alone, not 2.
        m_stand->service().clearRequests();
        click(page->newRequestButton());
        QVERIFY(page->formShown);
        QVERIFY(page->form()->isVisible());
        for (const QString& tap : typeTaps)
            click(tap == u"film" ? page->form()->filmButton() : page->form()->seriesButton());

        // Blanks at either end must not reach the service: "  Dune  " has to arrive as "Dune" and
        // "2021 " as "2021".
        fill(*page, QStringLiteral("  Dune  "), QStringLiteral(" تلماسه "), QStringLiteral("2021 "));
        QSignalSpy sent(page.get(), &MovieRequestPage::sendFinished);
        // Created before the press as well, since the reload may finish while the test is still
        // waiting for sendFinished.
        QSignalSpy loaded(page.get(), &MovieRequestPage::loaded);
        click(page->form()->sendButton());
        QVERIFY(sent.wait(10000));
        QCOMPARE(sent.first().first().toBool(), true);

        const QList<QJsonObject> requests = m_stand->received(QStringLiteral("/send-request"));
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = bodyOf(requests.first());
        QCOMPARE(body[QStringLiteral("type")].toString(), type);
        QCOMPARE(body[QStringLiteral("name_en")].toString(), QStringLiteral("Dune"));
        QCOMPARE(body[QStringLiteral("name_fa")].toString(), QStringLiteral("تلماسه"));
        // toString() gives an empty string for a JSON number, so this also requires the year to be
        // sent as text.
        QCOMPARE(body[QStringLiteral("year")].toString(), QStringLiteral("2021"));

        // The form is left and cleared, the next one starts as a film, the lists load again.
        QVERIFY(!page->formShown);
        QVERIFY(page->nameEn->text().isEmpty() && page->nameFa->text().isEmpty() && page->year->text().isEmpty());
        QVERIFY(page->film);
        // wait() sees only a signal that comes during the wait. If the reload has already
        // finished, the count is 1 and waiting would time out.
        QVERIFY(loaded.count() == 1 || loaded.wait(10000));
        QCOMPARE(page->requests.first().name_en, QStringLiteral("Dune"));
        // Each row sends the same name, so the name alone could match a request left by the row
        // before. The types run series, movies, series, so a stale first entry fails here.
        QCOMPARE(page->requests.first().type, type);
        QCOMPARE(page->requestCards().first()->request().name_fa, QStringLiteral("تلماسه"));
        QVERIFY(m_stand->received(QStringLiteral("/list-movie-request")).size() == 1);
    }

    // Any field left empty (or only blanks) sends nothing and leaves the form as it is.
    void emptyFieldSendsNothing_data()
    {
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("fa");
        QTest::addColumn<QString>("year");
        QTest::newRow("no English name") << QString() << QStringLiteral("تلماسه") << QStringLiteral("2021");
        QTest::newRow("no Persian name") << QStringLiteral("Dune") << QString() << QStringLiteral("2021");
        QTest::newRow("no year") << QStringLiteral("Dune") << QStringLiteral("تلماسه") << QString();
        // Three blanks are not an empty string, so this row fails if the page tests the text
        // before trimming it.
        QTest::newRow("blank year") << QStringLiteral("Dune") << QStringLiteral("تلماسه") << QStringLiteral("   ");
    }

    void emptyFieldSendsNothing()
    {
        QFETCH(QString, en);
        QFETCH(QString, fa);
        QFETCH(QString, year);
        auto page = openPage();
        QVERIFY(page);
        click(page->newRequestButton());
        fill(*page, en, fa, year);
        click(page->form()->sendButton());
        // Checked straight after the click, with no wait. A press that does send sets this flag at
        // once, as onePressWhileSending() shows, so false means that no request was started.
        QVERIFY(!page->sending);
        QVERIFY(!page->form()->sendButton()->isLoading());
        QVERIFY(m_stand->received(QStringLiteral("/send-request")).isEmpty());
        QVERIFY(page->formShown);
        // A row's QString() is null while the field's text may be merely empty; QString's ==
        // treats the two as equal.
        QCOMPARE(page->nameEn->text(), en);
        // For the blank year this expects the three blanks to be still there: the page may trim a
        // copy, but not the field.
        QCOMPARE(page->year->text(), year);
    }

    // While a request is on its way, more presses send nothing.
    void onePressWhileSending()
    {
        auto page = openPage();
        QVERIFY(page);
        // The answer is held back for 400 ms, which keeps the page in its sending state while the
        // further attempts below are made.
        QVERIFY(m_stand->service().setFault(kApi + QStringLiteral("/send-request"), QStringLiteral("delay:400")));
        click(page->newRequestButton());
        click(page->form()->filmButton());
        fill(*page, QStringLiteral("Heat"), QStringLiteral("مخمصه"), QStringLiteral("1995"));
        QSignalSpy sent(page.get(), &MovieRequestPage::sendFinished);
        click(page->form()->sendButton());
        QVERIFY(page->sending);
        QVERIFY(page->form()->sendButton()->isLoading());
        click(page->form()->sendButton());
        // The direct call goes round anything the button does while it shows loading, so the page
        // has to refuse a second send itself.
        page->sendRequest();
        QVERIFY(sent.wait(10000));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toBool(), true);
        QCOMPARE(m_stand->received(QStringLiteral("/send-request")).size(), 1);
    }

    // A refused request leaves the form filled in, without a message.
    void refusedSendKeepsTheForm()
    {
        auto page = openPage();
        QVERIFY(page);
        QVERIFY(m_stand->service().setFault(kApi + QStringLiteral("/send-request"), QStringLiteral("status:500")));
        click(page->newRequestButton());
        click(page->form()->filmButton());
        fill(*page, QStringLiteral("Heat"), QStringLiteral("مخمصه"), QStringLiteral("1995"));
        // Lives from before the press to the end of the test, so a message caused by the refusal
        // would be in its list.
        servicetest::MessageRecorder messages;
        QSignalSpy sent(page.get(), &MovieRequestPage::sendFinished);
        click(page->form()->sendButton());
        QVERIFY(sent.wait(10000));
        QCOMPARE(sent.first().first().toBool(), false);
        QCOMPARE(m_stand->received(QStringLiteral("/send-request")).size(), 1);
        QVERIFY(page->formShown);
        QVERIFY(page->form()->isVisible());
        QVERIFY(page->film);
        QCOMPARE(page->nameEn->text(), QStringLiteral("Heat"));
        QCOMPARE(page->nameFa->text(), QStringLiteral("مخمصه"));
        QCOMPARE(page->year->text(), QStringLiteral("1995"));
        QVERIFY(!page->sending);
        QVERIFY(!page->form()->sendButton()->isLoading());
        QVERIFY(messages.messages.isEmpty());
        // The one request is the load from openPage(), as this test does not clear the requests
        // after opening. A reload would make it 2.
        QVERIFY(m_stand->received(QStringLiteral("/list-request")).size() == 1); // no reload
    }

    // The arrow leaves the form, clears it and makes film the type of the next one.
    void arrowLeavesTheForm()
    {
        auto page = openPage();
        QVERIFY(page);
        QVERIFY(!page->film); // a series when the page opens
        click(page->newRequestButton());
        QVERIFY(page->form()->seriesButton()->property("selected").toBool());
        // The arrow is drawn from a picture that is compiled in and valid.
        QVERIFY(QSvgRenderer(QStringLiteral(":/assets/images/svg/arrow-forward.svg")).isValid());
        // A valid picture alone does not show that the button gives it any room, so its rectangle
        // is checked too.
        QVERIFY(!page->form()->backButton()->iconRect().isEmpty());
        saveScreenshot(*page, QStringLiteral("request-form"));
        fill(*page, QStringLiteral("Dune"), QStringLiteral("تلماسه"), QStringLiteral("2021"));
        click(page->form()->backButton());
        QVERIFY(!page->formShown);
        QVERIFY(!page->form()->isVisible());
        QVERIFY(page->nameEn->text().isEmpty() && page->nameFa->text().isEmpty() && page->year->text().isEmpty());
        QVERIFY(page->film);
        // The form is opened again to see that the highlighted button follows the page's film
        // flag, not just that the flag changed.
        click(page->newRequestButton());
        QVERIFY(page->form()->filmButton()->property("selected").toBool());
        // property() gives false for an unknown name too, so this line says something only
        // together with the true check above it.
        QVERIFY(!page->form()->seriesButton()->property("selected").toBool());
        QVERIFY(m_stand->received(QStringLiteral("/send-request")).isEmpty());
    }

    // The card goes at once, even when the service refuses; the next load brings it back.
    void withdrawalIsNotUndone()
    {
        // The fault covers the removal path only, so the load on opening and the one at the end
        // still succeed.
        QVERIFY(m_stand->service().setFault(kApi + QStringLiteral("/remove-request"), QStringLiteral("status:500")));
        auto page = openPage();
        QVERIFY(page);
        const int before = int(page->requestCards().size());
        // The test removes the entry at index 1, so there must be at least two.
        QVERIFY(before >= 2);
        // A copy, because the removal takes the entry out of the page's list while the checks
        // below still need its values and its id.
        const MovieRequestModel second = page->requests.at(1);
        click(page->requestCards().at(1)->removeButton());
        // Nothing waits between the click and these checks, so the card has to go before the
        // service can answer.
        QCOMPARE(page->requests.size(), before - 1);
        QCOMPARE(page->requestCards().size(), before - 1);
        QVERIFY(!page->requests.contains(second));
        for (RequestCard* card : page->requestCards())
            QVERIFY(card->request() != second);

        // The request is sent in the background, so the test polls until it has arrived; first()
        // below needs a list that is not empty.
        QVERIFY(m_stand->waitForRequests(QStringLiteral("/remove-request"), 1));
        const QJsonObject removal = m_stand->received(QStringLiteral("/remove-request")).first();
        // The query must be the id and nothing more: an id of 12 gives "id=12".
        QCOMPARE(removal[QStringLiteral("query")].toString(), QStringLiteral("id=%1").arg(*second.id));

        QSignalSpy loaded(page.get(), &MovieRequestPage::loaded);
        page->getData();
        QVERIFY(loaded.wait(10000));
        // The refused removal left the service's list as it was, so the entry returns at its old
        // index and the number of cards is what it was before.
        QCOMPARE(page->requests.at(1), second);
        QCOMPARE(page->requestCards().size(), before);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the output of moc has to be included below;
// without it the class's meta-object code would be undefined when linking.
QTEST_MAIN(MovieRequestPageTest)
#include "movie_request_page_test.moc"
