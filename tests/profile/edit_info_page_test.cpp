// The personal-details page inside the profile page, against the stand-in service over real
// TLS: the inputs filled from the signed-in user, the avatar chooser raised from the bottom of
// the window (closing on a choice, on Escape and on the veil), the order and bodies of what
// "ذخیره" sends, and the cases where nothing is sent.
#include "core/utils/snack_bar_queue.h"
#include "features/profile/presentation/page/edit_info_page.h"
#include "features/profile/presentation/widgets/avatar_chooser.h"
#include "features/profile/presentation/widgets/round_avatar.h"
#include "profile_fixture.h"
#include "widgets/bottom_sheet.h"
#include "widgets/button.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/snack_bar.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::json;
using namespace tavora::profile;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace profiletest;

namespace {

// Compared whole with the queue's current message, so both texts must match what the page shows
// letter for letter, closing full stop included.
const QString incomplete = QStringLiteral("لطفا اطاعات خود را تکمیل کنید");
const QString updated = QStringLiteral("بروزرسانی اطلاعات با موفقیت انجام شد.");

// The position is in the widget's own coordinates, so the same call works for a button, an avatar
// or a menu entry wherever it sits.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Gives one field of an avatar entry as a QString, so that an id can be appended to the target the
// log is expected to hold.
QString text(const jsonio::Json& object, const char* key)
{
    return jsonio::textForm(object.at(key));
}

// Waits for a save to end and gives what it reported.
bool saveAndWait(EditInfoPage* page)
{
    // The spy has to exist before the tap. wait() then counts only emissions that come after it
    // starts, so this helper suits a save that ends through the event loop, not one refused during
    // the click itself.
    QSignalSpy finished(page, &EditInfoPage::saveFinished);
    tap(page->saveButton());
    if (!finished.wait(10000))
        return false;
    // The first argument of the signal is the outcome. A caller gets false both for a reported
    // failure and for ten seconds without a report.
    return finished.first().first().toBool();
}

} // namespace

// One service serves the whole class, and the signed-in user sits in the locator's UserProvider,
// so both outlast a single test while each test builds its own Shell and page. Qt Test runs the
// slots in the order they are declared, which is what lets the last one change the viewer.
class EditInfoPageTest : public QObject {
    Q_OBJECT
    DevService m_service{DevService::Config{.decoy = false}};

    // The personal-details page of a freshly opened profile page, once its avatars are in.
    EditInfoPage* openDetails(Shell& shell)
    {
        // Returns once the user has been fetched or that fetch has failed; the avatars need a wait
        // of their own below.
        ProfilePage* profile = shell.openProfile();
        if (!profile)
            return nullptr;
        auto* page = qobject_cast<EditInfoPage*>(profile->pages.value(ProfilePageEnum::myInfom));
        // Runs the event loop until the page is opened and its avatar fetch is over, well or
        // badly. After ten seconds the result is null, which the callers catch with QVERIFY(page).
        if (!page || !QTest::qWaitFor([page] { return page->isOpened() && !page->loadingAvatars; }, 10000))
            return nullptr;
        // Drops what opening the page has logged so far, so that targets() afterwards shows what
        // the test's own actions sent.
        m_service.clearRequests();
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The service comes first because signing in goes through the registry and the host that
        // startService() sets up. If either check fails, Qt Test runs none of the test functions.
        QVERIFY2(startService(m_service), qPrintable(m_service.errorString()));
        QVERIFY(signIn(QStringLiteral("demo"), QStringLiteral("demo1234")));
    }

    // Runs before each test function and each data row. A fault stays set until it is cleared
    // here, and a snack bar message left by one test could otherwise satisfy a check in the next.
    void init()
    {
        m_service.clearFaults();
        m_service.clearRequests();
        snackBarQueue().clear();
    }

    void inputsAreFilledOnce()
    {
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);
        // A copy, not a reference: it is compared with the inputs now and handed back to the
        // provider at the end.
        const UserModel user = *locator().get<UserProvider>().data();
        // A field the user lacks must show as an empty input, hence the empty fallback here and
        // below.
        QCOMPARE(page->firstName->text(), user.first_name.value_or(QString()));
        QCOMPARE(page->lastName->text(), user.last_name.value_or(QString()));
        QCOMPARE(page->email->text(), user.user_email.value_or(QString()));
        QCOMPARE(page->displayName->text(), user.display_name.value_or(QString()));
        QCOMPARE(page->phone->text(), user.phone.value_or(QString()));
        // Makes sure the read-only check that follows is made on a user who really has a phone.
        QVERIFY(!page->phone->text().isEmpty());
        QVERIFY(page->phone->isReadOnly()); // a phone is on record
        QVERIFY(!page->firstName->isReadOnly());
        QCOMPARE(page->nameLabel()->text(), user.user_nicename.value_or(QString()));
        QCOMPARE(page->avatarView()->address(), user.avatar.value_or(QString()));
        QVERIFY(!page->avatars.isEmpty());
        // A quarter of the window.
        QCOMPARE(page->firstName->width(), shell.window.width() / 4);
        // For the default window, 1280 wide, the input and the button are both 1280 / 4 = 320
        // wide.
        QCOMPARE(page->saveButton()->width(), shell.window.width() / 4);
        QCOMPARE(page->saveButton()->height(), 40);
        saveForReview(&shell.window, QStringLiteral("details"));

        // A later change of the user redraws the name but keeps what was typed.
        page->firstName->setText(QStringLiteral("تایپ شده"));
        // Changes two fields at once: first_name feeds an input, user_nicename feeds the label, so
        // one setData() shows both behaviours. The checks follow without a wait, so the label has
        // to be redrawn within that call.
        UserModel changed = user;
        changed.first_name = QStringLiteral("دیگر");
        changed.user_nicename = QStringLiteral("نام دیگر");
        locator().get<UserProvider>().setData(changed);
        QCOMPARE(page->firstName->text(), QStringLiteral("تایپ شده"));
        QCOMPARE(page->nameLabel()->text(), QStringLiteral("نام دیگر"));
        // The provider outlives this test, so the fetched user goes back for the ones after it.
        locator().get<UserProvider>().setData(user);
    }

    void chosenAvatarIsSentBeforeTheDetails()
    {
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);
        tap(page->avatarView());
        // QPointer turns null when the sheet is deleted, which is how the test sees that it has
        // closed.
        QPointer<BottomSheet> sheet = page->chooser();
        QVERIFY(sheet);
        auto* grid = qobject_cast<AvatarChooser*>(sheet->content());
        QVERIFY(grid);
        // One item for each avatar; the test then relies on both lists having the same order.
        QCOMPARE(grid->items().size(), page->avatars.size());
        QTRY_COMPARE(sheet->progress(), 1.0);
        saveForReview(&shell.window, QStringLiteral("avatar-chooser"));

        // Takes the second avatar, so the service must offer at least two.
        tap(grid->items().at(1));
        QTRY_VERIFY(!sheet);
        const QString id = text(page->avatars.at(1), "id");
        const QString url = text(page->avatars.at(1), "url");
        // The new picture shows as soon as it is chosen, before anything is saved.
        QCOMPARE(page->avatarView()->address(), url);
        // Choosing sends nothing.
        QCOMPARE(targets(m_service), QStringList());

        // Two spaces on each side; the body checked below must carry the bare name.
        page->firstName->setText(QStringLiteral("  سارا  "));
        page->email->setText(QString()); // the e-mail may be empty
        QVERIFY(saveAndWait(page));
        const QStringList sent = targets(m_service);
        // At least two, not exactly two: the refresh started by the change may already have added
        // a request. Only the first two positions are fixed.
        QVERIFY2(sent.size() >= 2, qPrintable(sent.join(u' ')));
        // targets() cuts off the API prefix but keeps the query, so an id of 7 would read
        // "/set-avatar?id=7".
        QCOMPARE(sent.at(0), QStringLiteral("/set-avatar?id=") + id);
        QCOMPARE(sent.at(1), QStringLiteral("/change-info"));
        const QJsonObject body = lastBody(m_service, QStringLiteral("/change-info"));
        QCOMPARE(body[QStringLiteral("first_name")].toString(), QStringLiteral("سارا"));
        QCOMPARE(body[QStringLiteral("email")].toString(), QString());
        QVERIFY(!body.contains(QStringLiteral("phone"))); // on record: not sent
        QCOMPARE(snackBarQueue().currentMessage(), updated);
        QCOMPARE(snackBarQueue().currentColor(), AppColors::green1E);
        QVERIFY(!page->saving);
        // The refresh the change started brings the new avatar to the user.
        QTRY_COMPARE_WITH_TIMEOUT(locator().get<UserProvider>().data()->avatar.value_or(QString()), url, 10000);
    }

    void sheetClosesOnEscapeAndOnTheVeil()
    {
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);

        tap(page->avatarView());
        QPointer<BottomSheet> sheet = page->chooser();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->progress(), 1.0);
        // The veil covers the window; the sheet is 40 % of it wide, at its bottom.
        QCOMPARE(sheet->geometry(), shell.window.rect());
        // For a window 1280 wide this is 512.
        QCOMPARE(sheet->panel()->width(), qRound(shell.window.width() * 0.4));
        // The panel's geometry is relative to the sheet, and the sheet covers the window exactly,
        // so the two bottoms can be compared directly: 799 for a window 800 high.
        QCOMPARE(sheet->panel()->geometry().bottom(), shell.window.rect().bottom());
        QTest::keyClick(sheet.data(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet);

        tap(page->avatarView());
        // The first sheet is gone, so the tap raises a new one and the pointer has to be set
        // again.
        sheet = page->chooser();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->progress(), 1.0);
        // A press inside the panel, beside the avatars, keeps it open.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, sheet->panel()->geometry().topLeft() + QPoint(4, 4));
        QVERIFY(!sheet->isClosing());
        // Near the top left corner of the sheet, away from the panel at the bottom, so this press
        // lands on the veil.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!sheet);
        // Neither way of closing counts as a choice.
        QVERIFY(!page->chosenAvatar);
        QCOMPARE(targets(m_service), QStringList());
    }

    void noAvatarsNoChooser()
    {
        // Set before the Shell opens the page, because the avatars are fetched during opening. The
        // page must still finish opening when that fetch fails.
        m_service.setFault(kApi + QStringLiteral("/list-avatar"), QStringLiteral("status:500"));
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);
        QVERIFY(page->avatars.isEmpty());
        tap(page->avatarView());
        QVERIFY(!page->chooser());
        // Looks through the window itself as well, so a sheet that chooser() did not report would
        // be found too.
        QVERIFY(!shell.window.findChild<BottomSheet*>());
    }

    void missingFieldsSendNothing_data()
    {
        // Holds the object name of an input, which the test passes to findChild(). That gives null
        // for an unknown name, so an input renamed in the page must be renamed in these rows.
        QTest::addColumn<QString>("field");
        QTest::newRow("first name") << QStringLiteral("firstName");
        QTest::newRow("last name") << QStringLiteral("lastName");
        QTest::newRow("display name, spaces only") << QStringLiteral("displayName");
    }

    void missingFieldsSendNothing()
    {
        QFETCH(QString, field);
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);
        // Blanks one input at a time and leaves the others as the user filled them, so the refusal
        // comes from this field. Spaces alone count as missing.
        page->findChild<InputBox*>(field)->setText(QStringLiteral("   "));
        tap(page->saveButton());
        // Read straight after the tap: the refusal happens during the click, with no reply to wait
        // for.
        QCOMPARE(snackBarQueue().currentMessage(), incomplete);
        QCOMPARE(snackBarQueue().currentColor(), AppColors::red);
        QVERIFY(!page->saving);
        QCOMPARE(targets(m_service), QStringList());
    }

    void pressWhileSavingDoesNothingMore()
    {
        // Holds the reply back for 400 ms, so the second tap and the direct call below fall within
        // the first save.
        m_service.setFault(kApi + QStringLiteral("/change-info"), QStringLiteral("delay:400"));
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);
        QSignalSpy finished(page, &EditInfoPage::saveFinished);
        tap(page->saveButton());
        QVERIFY(page->saving);
        QVERIFY(page->saveButton()->isLoading());
        tap(page->saveButton());
        // Calls the page directly as well, so that the page has to refuse a second save even when
        // the button is not involved.
        page->save();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!page->saveButton()->isLoading());
        // One signal and one logged request together show that the extra presses neither sent nor
        // reported anything.
        QCOMPARE(targets(m_service, kApi + QStringLiteral("/change-info")).size(), 1);
    }

    // Last: it signs in as another viewer.
    void phoneIsSentWhileNoneIsOnRecord()
    {
        // Replaces both the token and the user held by the provider. This viewer has no phone on
        // record, so the input starts out editable.
        QVERIFY(signIn(QStringLiteral("guest"), QStringLiteral("guest1234")));
        Shell shell;
        EditInfoPage* page = openDetails(shell);
        QVERIFY(page);
        QVERIFY(!page->phone->isReadOnly());
        // First and last name are required, so they are typed in before saving; the phone gets a
        // space on each side, which must not reach the body.
        page->firstName->setText(QStringLiteral("مهمان"));
        page->lastName->setText(QStringLiteral("تازه"));
        page->phone->setText(QStringLiteral(" 09121112233 "));
        QVERIFY(saveAndWait(page));
        QCOMPARE(lastBody(m_service, QStringLiteral("/change-info"))[QStringLiteral("phone")].toString(),
                 QStringLiteral("09121112233"));
        // No avatar was chosen, so the save goes straight to the details.
        QCOMPARE(targets(m_service, kApi + QStringLiteral("/set-avatar")), QStringList());

        // Once the refreshed user has it, the phone is read-only and no longer sent.
        QTRY_VERIFY_WITH_TIMEOUT(page->phone->isReadOnly(), 10000);
        // Clears the first save from the log, so that the body read below belongs to the second
        // one.
        m_service.clearRequests();
        QVERIFY(saveAndWait(page));
        QVERIFY(!lastBody(m_service, QStringLiteral("/change-info")).contains(QStringLiteral("phone")));
    }
};

// Supplies main() with a QApplication. The moc file is included after it because a class with
// Q_OBJECT defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(EditInfoPageTest)
#include "edit_info_page_test.moc"
