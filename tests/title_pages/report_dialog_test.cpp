// The links page's fault report, from its red button to the stand-in service over real TLS:
// the dialog covers the window under a dark veil, sends the trimmed text with the viewer's
// token and closes; spaces only send nothing and keep it open; "برگشت" closes it unsent.
#include "config/di/di.h"
#include "config/di/locator.h"
#include "core/downloads/download_manager_provider.h"
#include "core/storage/app_data.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/authentication/repositories/auth_repository.h"
#include "features/home/presentation/page/post_details_page/post_link_page.h"
#include "features/home/presentation/widgets/post_details_widget/post_link_widget.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "widgets/button.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace tavora::auth;
using namespace tavora::di;
using namespace tavora::downloads;
using namespace tavora::home;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using testsupport::DevService;

namespace {

const QString kReportPath = QStringLiteral("/wp-json/api/v1/send-gozaresh");

// Matches on the shown text and skips hidden buttons, so the label must be exactly the one on
// screen. Gives the first match, or null when there is none.
AppButton* buttonNamed(QWidget* root, const QString& text)
{
    for (AppButton* b : root->findChildren<AppButton*>()) {
        if (b->buttonText() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

// Types `text` key by key, as a Persian keyboard sends it (each key carries its letter).
void typeText(QWidget* widget, const QString& text)
{
    // One QChar is one key here. That holds for Persian letters and digits, which each fit in a
    // single UTF-16 unit.
    for (const QChar c : text) {
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

// The tests share one service, one login and one locator, set up in initTestCase. Each test opens
// its own page, works the dialog with mouse and key events, and reads the outcome from the
// service's request log. init() empties that log before each test and each data row, so report
// counts start from zero.
class ReportDialogTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DevService> service;
    QString token;

    // The reports the service received since the last clear: (body, authorization header).
    QList<std::pair<QJsonObject, QString>> reports()
    {
        QList<std::pair<QJsonObject, QString>> out;
        for (const QJsonValue& entry : service->requests()) {
            const QJsonObject request = entry.toObject();
            // Other calls the app makes land in the same log and must not count as reports.
            if (request[QStringLiteral("path")].toString() != kReportPath)
                continue;
            // The log keeps the body as text, so it is parsed a second time. Text that is not a
            // JSON object gives an empty object, which then fails the comparison.
            const QJsonObject body = QJsonDocument::fromJson(request[QStringLiteral("body")].toString().toUtf8())
                                         .object();
            // The log is looked up with a lower-case header name, and JSON keys are
            // case-sensitive. A missing header gives an empty string.
            out.append(
                {body, request[QStringLiteral("headers")].toObject()[QStringLiteral("authorization")].toString()});
        }
        return out;
    }

    // Gives null when the window is not exposed in time, so callers check the page before using
    // it.
    std::unique_ptr<PostLinkPage> openFilm()
    {
        auto page = std::make_unique<PostLinkPage>(locator().get<DownloadManagerProvider>());
        // The card widths in dialogCoversTheWindow are worked out from this 1280.
        page->resize(1280, 800);
        // The id 1001 is the post_id a report must carry when it reaches the service.
        page->setRouteArgument(QVariant::fromValue(PostDetailsModel::fromJson(
            {{"id", 1001},
             {"post_type", "movies"},
             {"title", "Film"},
             {"link_download",
              {{"dub", nlohmann::ordered_json::array({{{"title", "720"}, {"link", "http://m/a.mkv"}}})}}}})));
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        service = std::make_unique<DevService>(DevService::Config{.decoy = false});
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        registerAppFonts();
        setupLocator();
        // The host is chosen before the login, so that the login goes to the local service; the
        // locator has to be set up before either the repository or the download provider is asked
        // for.
        testsupport::selectHost(testsupport::hostCandidate(service->host(), QStringLiteral("client-1")));
        QVERIFY(
            QCoro::waitFor(locator().get<AuthRepository>().login(QStringLiteral("demo"), QStringLiteral("demo1234"))));
        token = QCoro::waitFor(AppData::getAccessToken());
        QVERIFY(!token.isEmpty());
    }

    // Stores an empty token so that this login does not outlast the run.
    void cleanupTestCase() { QCoro::waitFor(AppData::saveAccessToken(QString())); }

    void init() { service->clearRequests(); }

    void dialogCoversTheWindow()
    {
        auto page = openFilm();
        QVERIFY(page);
        AppButton* reportButton = buttonNamed(page.get(), QStringLiteral("گزارش خرابی"));
        QVERIFY(reportButton);
        // The button's centre in page coordinates. The same pixel is read before and after the
        // dialog opens to measure the veil, so the point has to lie outside the card.
        const QPoint onButton = reportButton->mapTo(page.get(), reportButton->rect().center());
        const QColor before = page->grab().toImage().pixelColor(onButton);
        QTest::mouseClick(reportButton, Qt::LeftButton);
        // The pointer turns null by itself when the dialog is deleted, which is how the tests can
        // tell that it has gone.
        QPointer<ReportDialog> dialog = page->findChild<ReportDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // The two can be compared directly because the dialog is placed in the page's own
        // coordinates: it starts at 0,0 and has the page's full size.
        QCOMPARE(dialog->geometry(), page->rect());
        QVERIFY(dialog->input()->hasFocus());
        // The card leaves 0.2 of the window's width on each side.
        QWidget* card = dialog->findChild<QWidget*>(QStringLiteral("reportCard"));
        QVERIFY(card);
        // 0.2 of 1280 is 256 on each side, which leaves 768 for the card.
        QCOMPARE(card->width(), 1280 - 2 * 256);
        QCOMPARE(dialog->input()->height(), 200);
        QCOMPARE(dialog->input()->hint(),
                 QStringLiteral("توجه: لطفا مشکلتونو دقیق و واضح برامون بنویسید تا سریعتر برات ردیفش کنیم..."));
        // A black veil of opacity 0.8 dims what is under it to a fifth.
        QTest::qWait(50);
        const QColor after = page->grab().toImage().pixelColor(onButton);
        // A red of 200, for example, must come out between 37 and 43; the 3 allows for rounding.
        QVERIFY2(qAbs(after.red() - before.red() / 5) <= 3,
                 qPrintable(QStringLiteral("%1 → %2").arg(before.name(), after.name())));
        // The caret waits at the right; typed text runs from there, right to left.
        QPlainTextEdit* input = dialog->input();
        // The field is still empty here, so the caret's side comes from the field's own direction
        // and not from any typed letter.
        QVERIFY(input->cursorRect().center().x() > input->viewport()->width() * 3 / 4);
        typeText(input, QStringLiteral("سلام"));
        const QTextLine line = input->document()->firstBlock().layout()->lineAt(0);
        // Position 0 is before the first of the four letters and 4 is after the last; in
        // right-to-left text the x value falls as the position grows.
        QVERIFY(line.cursorToX(0) > line.cursorToX(4)); // the first letter is the rightmost
        // The order of the letters alone would also be right for text pushed to the left edge, so
        // the line's right end is checked as well.
        QVERIFY(line.naturalTextRect().right() > input->viewport()->width() * 3 / 4);
        input->clear();

        const QString folderPath = qEnvironmentVariable("TAVORA_TITLE_SCREENSHOTS");
        // Without the variable only the pictures are left out; the checks after this block still
        // run.
        if (!folderPath.isEmpty()) {
            page->grab().save(folderPath + QStringLiteral("/report-empty.png"));
            typeText(dialog->input(), QStringLiteral("زیرنویس کیفیت ۷۲۰ از دقیقه ده به بعد جابجا است"));
            QTest::qWait(50);
            page->grab().save(folderPath + QStringLiteral("/report-typed.png"));
            dialog->input()->clear();
        }
        // It follows the window's size.
        page->resize(1000, 700);
        QTRY_COMPARE(dialog->geometry(), page->rect());
        // 0.2 of 1000 is 200 on each side, so the card shrinks to 600 with the window.
        QTRY_COMPARE(card->width(), 1000 - 2 * 200);
    }

    void whatReachesTheService_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("sent"); // empty: nothing is sent
        const QString send = QStringLiteral("ثبت گزارش");
        QTest::newRow("sent trimmed") << QStringLiteral("  لینک ۷۲۰ خراب است  ") << send << false
                                      << QStringLiteral("لینک ۷۲۰ خراب است");
        QTest::newRow("spaces only") << QStringLiteral("    ") << send << true << QString();
        // The text here is not blank, so an empty log can only be due to the button.
        QTest::newRow("back") << QStringLiteral("لینک خراب است") << QStringLiteral("برگشت") << false << QString();
    }

    void whatReachesTheService()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, staysOpen);
        QFETCH(QString, sent);
        auto page = openFilm();
        QVERIFY(page);
        QTest::mouseClick(buttonNamed(page.get(), QStringLiteral("گزارش خرابی")), Qt::LeftButton);
        QPointer<ReportDialog> dialog = page->findChild<ReportDialog*>();
        QVERIFY(dialog);
        typeText(dialog->input(), typed);
        // The field keeps the outer spaces as typed, so the trimming seen at the service happens
        // on sending.
        QCOMPARE(dialog->input()->toPlainText(), typed);
        QTest::mouseClick(buttonNamed(dialog, button), Qt::LeftButton);
        if (staysOpen) {
            // The dialog is open from the start, so a retrying check would pass at once; a fixed
            // wait gives it time to close wrongly.
            QTest::qWait(300);
            QVERIFY(dialog && dialog->isVisible());
        } else {
            QTRY_VERIFY(!dialog); // closed and gone
        }
        if (sent.isEmpty()) {
            // An empty log is also true too early, so the test waits long enough for a late
            // request to show up.
            QTest::qWait(500);
            QCOMPARE(reports().size(), 0);
            return;
        }
        // The dialog may be gone before the request arrives, so the log is polled for up to five
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(reports().size(), 1, 5000);
        const auto [body, authorization] = reports().first();
        // The whole object is compared, so an extra field would fail as well as a wrong one.
        QCOMPARE(body, (QJsonObject{{QStringLiteral("post_id"), 1001}, {QStringLiteral("message"), sent}}));
        QCOMPARE(authorization, QStringLiteral("Bearer ") + token);
    }
};

QTEST_MAIN(ReportDialogTest)
#include "report_dialog_test.moc"
