// The transactions table and the support contacts against the stand-in service: rows in the
// order received with their colours, an empty history, and which support addresses are handed
// to the desktop.
#include "account_fixture.h"
#include "features/profile/data/request_status.h"
#include "features/profile/presentation/page/support_page.h"
#include "features/profile/presentation/page/transactions_page.h"
#include "features/profile/presentation/widgets/contact_card.h"
#include "features/profile/presentation/widgets/transaction_table.h"
#include "features/profile/repositories/profile_repository.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QUrl>

using namespace tavora::di;
using namespace tavora::profile;

using namespace accounttest;

namespace {

// Stands in for the desktop: remembers every address handed to it.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Addresses in order of arrival, repeats included. init() empties the list before each test
    // function and data row, so comparing it with a one-element list also proves that nothing was
    // handed over twice.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by the name "open" given to setUrlHandler(), through the
    // meta-object. It has to stay a slot taking one QUrl; renaming it alone would still compile,
    // but no address would arrive here.
    void open(const QUrl& url) { opened.append(url); }
};

// Schemes diverted to the recorder. "file" and "javascript" are listed although the tests expect
// them to be refused: if a page did hand one over, it would be recorded and fail the test instead
// of reaching the real desktop. The same list drives both registration and removal.
const QStringList kSchemes = {QStringLiteral("https"),    QStringLiteral("http"), QStringLiteral("tg"),
                              QStringLiteral("whatsapp"), QStringLiteral("file"), QStringLiteral("javascript")};

// Builds a page on the registered ProfileRepository, shows it and returns it once its data has
// been handled. QVERIFY cannot be used in a function that returns a value, so a window that never
// appears or a missing loaded() signal gives nullptr, and callers must check the result before
// using it.
template <class Page> std::unique_ptr<Page> openPage()
{
    auto page = std::make_unique<Page>(locator().get<ProfileRepository>());
    QSignalSpy loaded(page.get(), &Page::loaded);
    page->resize(1200, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()) || !loaded.wait(10000))
        return nullptr;
    return page;
}

} // namespace

// Runs both pages against one signed-in service that lives for the whole run. A test alters the
// service only through a canned answer or a fault: cleanup() removes the answers after each test,
// init() clears the faults before the next one.
class TransactionsSupportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountService> m_stand;
    // The URL handlers keep a plain pointer to this object and do not own it, so it must outlive
    // their registration. cleanupTestCase() unregisters them while it still exists.
    DesktopRecorder m_desktop;

private Q_SLOTS:
    // Runs once. The service must exist and the sign-in succeed before any page is opened, since
    // the pages take their repository from the locator. The handlers are global to the process,
    // which is why they are undone at the end.
    void initTestCase()
    {
        m_stand = std::make_unique<AccountService>();
        QVERIFY(m_stand->signIn(QStringLiteral("demo"), QStringLiteral("demo1234")));
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_desktop, "open");
    }

    // Qt Test calls this before each data row as well as each test function, so a "status:500" row
    // cannot affect the row after it, nor can an address opened by one row be counted in another.
    void init()
    {
        m_stand->service().clearFaults();
        m_desktop.opened.clear();
    }

    // Runs even when a test stopped early at a failed check, so canned answers are removed here
    // and not at the end of the tests. serviceHistoryInOrder() depends on it: it needs the
    // service's own list, not the one rowsAsReceived() installed.
    void cleanup()
    {
        m_stand->removeAnswer(QStringLiteral("list-transaction"));
        m_stand->removeAnswer(QStringLiteral("text-plan"));
    }

    void cleanupTestCase()
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
        m_stand.reset();
    }

    // The rows keep the service's order; only the exact success text is green; absent values
    // are empty; "ردیف" is the rightmost column.
    void rowsAsReceived()
    {
        using Json = nlohmann::ordered_json;
        // The third status has an Arabic kaf (U+0643) where the success text has U+06A9.
        const Json rows = Json::array({
            {{"price", "90000"}, {"refid", "R3"}, {"date", "1403/01/03"}, {"status", "تراکنش موفق"}},
            {{"price", "120000"}, {"date", "1403/01/01"}, {"status", "تراکنش ناموفق"}},
            {{"price", "300000"},
             {"refid", "R1"},
             {"date", "1403/01/02"},
             {"status", "\u062A\u0631\u0627\u0643\u0646\u0634 \u0645\u0648\u0641\u0642"}},
            {{"refid", "R9"}},
        });
        // The rows are sorted neither by date nor by reference: the dates run 03, 01, 02 and the
        // references R3, none, R1, R9. A table that sorted by date would put the row without a
        // reference first and fail the check for R3 in row 0.
        m_stand->answerWith(QStringLiteral("list-transaction"), QByteArray::fromStdString(rows.dump()));
        auto page = openPage<TransactionsPage>();
        QVERIFY(page);
        QVERIFY(!page->showsLoading());
        QCOMPARE(page->heading()->text(), QStringLiteral("تراکنش های من"));
        const TransactionTableModel* model = page->table()->tableModel();
        QCOMPARE(model->rowCount(), 4);
        // Reads the display role. A cell that returns no value and one that returns an empty text
        // both become an empty string here, so the checks for absent values accept either.
        auto cell = [model](int row, int column) { return model->index(row, column).data().toString(); };
        // A cell without a foreground colour gives an invalid QColor instead of an error, so the
        // fault shows up in the comparison that follows.
        auto colour = [model](int row, int column) {
            return model->index(row, column).data(Qt::ForegroundRole).value<QColor>();
        };
        // The service sends no row number. The first column must come from the position in the
        // list, counted from 1, so index 0 shows "1" and index 3 shows "4".
        const QStringList firstColumn = {cell(0, 0), cell(1, 0), cell(2, 0), cell(3, 0)};
        QCOMPARE(firstColumn,
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(cell(0, TransactionTableModel::refid), QStringLiteral("R3"));
        QCOMPARE(cell(2, TransactionTableModel::refid), QStringLiteral("R1"));
        // Row 1 was sent without a reference and row 3 with nothing but one, so each missing key
        // must leave its own cell empty without shifting or dropping the rest of the row.
        QCOMPARE(cell(1, TransactionTableModel::refid), QString());
        QCOMPARE(cell(3, TransactionTableModel::price), QString());
        QCOMPARE(cell(3, TransactionTableModel::status), QString());
        QCOMPARE(cell(1, TransactionTableModel::date), QStringLiteral("1403/01/01"));

        QCOMPARE(colour(0, TransactionTableModel::status), AccountColors::success);
        QCOMPARE(colour(1, TransactionTableModel::status), AccountColors::failure);
        // The same words with an Arabic kaf are not the success text.
        QCOMPARE(colour(2, TransactionTableModel::status), AccountColors::failure);
        // A missing status is coloured as a failure too: whatever differs from the success text,
        // even an empty cell, gets the failure colour.
        QCOMPARE(colour(3, TransactionTableModel::status), AccountColors::failure);
        // Checked on the successful row, where a success colour applied to the whole row and not
        // just to the status cell would be noticed.
        for (int column = 0; column < TransactionTableModel::status; ++column)
            QCOMPARE(colour(0, column), AccountColors::lightWhite);
        QCOMPARE(model->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

        const QHeaderView* header = page->table()->horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ردیف"));
        QCOMPARE(model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("وضعیت سفارش"));
        // Viewport positions are measured from the left edge, so the larger value of section 0
        // places it to the right of section 4. The model's column order alone would not show this,
        // because mirroring happens in the view.
        QVERIFY(header->sectionViewportPosition(0) > header->sectionViewportPosition(4));
        saveScreenshot(*page, QStringLiteral("transactions"));
    }

    // The stand-in's own history, in its order.
    void serviceHistoryInOrder()
    {
        auto page = openPage<TransactionsPage>();
        QVERIFY(page);
        const TransactionTableModel* model = page->table()->tableModel();
        QStringList refids;
        for (int row = 0; row < model->rowCount(); ++row)
            refids << model->index(row, TransactionTableModel::refid).data().toString();
        // mid() copes with a list shorter than three, so missing rows show up as a failed
        // comparison and not as an out-of-range access. Rows after the third are deliberately left
        // open.
        QCOMPARE(refids.mid(0, 3),
                 (QStringList{QStringLiteral("A100234"), QStringLiteral("A100377"), QStringLiteral("A100419")}));
        QCOMPARE(model->index(0, TransactionTableModel::status).data(Qt::ForegroundRole).value<QColor>(),
                 AccountColors::success);
    }

    // An empty history, or one that could not be fetched, shows the heading and the header row.
    void emptyHistory_data()
    {
        // An empty fault means the request succeeds and returns the empty list.
        QTest::addColumn<QString>("fault");
        QTest::newRow("empty list") << QString();
        QTest::newRow("service error") << QStringLiteral("status:500");
    }

    void emptyHistory()
    {
        QFETCH(QString, fault);
        m_stand->answerWith(QStringLiteral("list-transaction"), "[]");
        if (!fault.isEmpty())
            QVERIFY(m_stand->service().setFault(kApi + QStringLiteral("/list-transaction"), fault));
        // Also proves that loaded() is emitted after a failed request: openPage() would otherwise
        // time out and return nullptr.
        auto page = openPage<TransactionsPage>();
        QVERIFY(page);
        QVERIFY(!page->showsLoading());
        QVERIFY(page->heading()->isVisible());
        QVERIFY(page->table()->horizontalHeader()->isVisible());
        // The five columns must be there with no rows, so they cannot be derived from the data
        // received.
        QCOMPARE(page->table()->horizontalHeader()->count(), 5);
        QCOMPARE(page->table()->tableModel()->rowCount(), 0);
    }

    // The indicator stands alone while the history is on its way.
    void loadingIndicatorFirst()
    {
        QVERIFY(m_stand->service().setFault(kApi + QStringLiteral("/list-transaction"), QStringLiteral("delay:300")));
        // openPage() is of no use here, because it returns only after loaded(), when the indicator
        // has already gone. The checks follow show() directly, and the delay fault keeps the
        // answer from overtaking them.
        TransactionsPage page(locator().get<ProfileRepository>());
        QSignalSpy loaded(&page, &TransactionsPage::loaded);
        page.show();
        QVERIFY(page.loading);
        QVERIFY(page.showsLoading());
        QVERIFY(loaded.wait(10000));
        QVERIFY(!page.showsLoading());
    }

    void supportAddresses_data()
    {
        QTest::addColumn<QByteArray>("answer"); // the "/text-plan" answer; empty: the service's own
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("card");   // "telegram" or "whatsapp"
        QTest::addColumn<QString>("opened"); // what reaches the desktop; empty: nothing
        const QString tg = QStringLiteral("tg://resolve?domain=tavora_support");
        QTest::newRow("the service's telegram address")
            << QByteArray() << QString() << QStringLiteral("telegram") << QStringLiteral("https://t.me/tavora_support");
        QTest::newRow("the service's whatsapp address")
            << QByteArray() << QString() << QStringLiteral("whatsapp") << QStringLiteral("https://wa.me/989120000000");
        // The canned answers from here on carry a single key, so the other contact is absent from
        // them. Each row clicks the card whose handling it is about.
        QTest::newRow("tg") << QByteArray("{\"telegram_support\": \"tg://resolve?domain=tavora_support\"}") << QString()
                            << QStringLiteral("telegram") << tg;
        QTest::newRow("whatsapp scheme") << QByteArray("{\"whatsapp_support\": \"whatsapp://send?phone=989120000000\"}")
                                         << QString() << QStringLiteral("whatsapp")
                                         << QStringLiteral("whatsapp://send?phone=989120000000");
        QTest::newRow("http") << QByteArray("{\"telegram_support\": \"http://t.me/x\"}") << QString()
                              << QStringLiteral("telegram") << QStringLiteral("http://t.me/x");
        QTest::newRow("file") << QByteArray("{\"telegram_support\": \"file:///etc/passwd\"}") << QString()
                              << QStringLiteral("telegram") << QString();
        QTest::newRow("javascript") << QByteArray("{\"whatsapp_support\": \"javascript:alert(1)\"}") << QString()
                                    << QStringLiteral("whatsapp") << QString();
        QTest::newRow("no scheme") << QByteArray("{\"telegram_support\": \"t.me/tavora\"}") << QString()
                                   << QStringLiteral("telegram") << QString();
        // The answer holds a Telegram address but the WhatsApp card is clicked: a missing contact
        // must open nothing, not fall back to the other one.
        QTest::newRow("key missing") << QByteArray("{\"telegram_support\": \"https://t.me/x\"}") << QString()
                                     << QStringLiteral("whatsapp") << QString();
        // A number where a text is expected must not break loading: the page still has to open and
        // show its card, and only the click has no effect.
        QTest::newRow("not a text") << QByteArray("{\"telegram_support\": 5}") << QString()
                                    << QStringLiteral("telegram") << QString();
        QTest::newRow("the texts failed")
            << QByteArray() << QStringLiteral("status:500") << QStringLiteral("telegram") << QString();
    }

    void supportAddresses()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, fault);
        QFETCH(QString, card);
        QFETCH(QString, opened);
        if (!answer.isEmpty())
            m_stand->answerWith(QStringLiteral("text-plan"), answer);
        if (!fault.isEmpty())
            QVERIFY(m_stand->service().setFault(kApi + QStringLiteral("/text-plan"), fault));
        auto page = openPage<SupportPage>();
        QVERIFY(page);
        QVERIFY(!page->showsLoading());
        // Any value other than "telegram" selects the WhatsApp card, so a misspelt name in a data
        // row would silently test the wrong card.
        ContactCard* target = card == u"telegram" ? page->telegramCard() : page->whatsappCard();
        QVERIFY(target->isVisible());
        QCOMPARE(target->height(), 65);
        // The click is delivered synchronously and the recorder is read right after it. The
        // address must therefore be handed over within the click itself; postponing it to a later
        // event loop turn would fail the rows that expect an address.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        if (opened.isEmpty())
            QVERIFY(m_desktop.opened.isEmpty());
        else
            QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl(opened)});
    }

    // Both cards side by side, Telegram first (at the right).
    void supportCards()
    {
        auto page = openPage<SupportPage>();
        QVERIFY(page);
        ContactCard* telegram = page->telegramCard();
        ContactCard* whatsapp = page->whatsappCard();
        QCOMPARE(telegram->label()->text(), QStringLiteral("پشتیبانی در تلگرام"));
        QCOMPARE(whatsapp->label()->text(), QStringLiteral("پشتیبانی در واتساپ"));
        QCOMPARE(telegram->imagePath(), QStringLiteral("assets/images/png/telegram.png"));
        QCOMPARE(whatsapp->imagePath(), QStringLiteral("assets/images/png/whatsapp.png"));
        // Maps both top-left corners into the page's coordinates, since pos() is relative to each
        // card's own parent and would not be comparable if the parents differ.
        const QPoint t = telegram->mapTo(page.get(), QPoint());
        const QPoint w = whatsapp->mapTo(page.get(), QPoint());
        QCOMPARE(t.y(), w.y());
        QVERIFY(t.x() > w.x());
        saveScreenshot(*page, QStringLiteral("support"));
    }
};

QTEST_MAIN(TransactionsSupportTest)
#include "transactions_support_test.moc"
