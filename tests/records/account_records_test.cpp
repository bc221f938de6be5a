// The account and update records: strict user fields, the registration date, the remaining
// days of a subscription, and the update notice's buttons.

#include "record_registry.h"

#include <QtTest>

using namespace tavora::json;
using namespace tavora::profile;

using namespace records_test;

// Checks how user, plan, transaction, request and update records are decoded from JSON and written
// back. Each _data slot fills a table, and Qt Test runs the slot of the same name once per row, so
// column names and types must match the QFETCH calls. A value of the wrong JSON type must throw a
// DecodeError, while an unreadable date text only leaves that one field empty. Dates count as
// local time unless the text carries Z or an offset, and remaining days are measured from a fixed
// moment.
class AccountRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wrongTypesFail_data();
    void wrongTypesFail();
    void registrationDate_data();
    void registrationDate();
    void unreadableDateLeavesTheRestOfTheUser();
    void remainingDays_data();
    void remainingDays();
    void successfulTransaction();
};

void AccountRecordsTest::wrongTypesFail_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("named");
    // The quotes belong to the expected error text, so that a key matches only in full: a bare
    // price would also be found inside price_off.
    QTest::newRow("user id as number") << "UserModel" << QByteArray(R"({"ID":17,"user_login":"ali"})") << "\"ID\"";
    QTest::newRow("user flag as text") << "UserModel" << QByteArray(R"({"is_vip":"true"})") << "\"is_vip\"";
    QTest::newRow("registration as number")
        << "UserModel" << QByteArray(R"({"user_registered":1700000000})") << "\"user_registered\"";
    QTest::newRow("plan price as text") << "PlanModel" << QByteArray(R"({"price":"300000"})") << "\"price\"";
    QTest::newRow("plan price fractional") << "PlanModel" << QByteArray(R"({"price_off":12.5})") << "\"price_off\"";
    QTest::newRow("transaction price as number")
        << "TransactionModel" << QByteArray(R"({"price":250000})") << "\"price\"";
    QTest::newRow("request id as text") << "MovieRequestModel" << QByteArray(R"({"id":"8"})") << "\"id\"";
    QTest::newRow("update title as number") << "UpdateModel" << QByteArray(R"({"title":2})") << "\"title\"";
    QTest::newRow("update version as number")
        << "UpdateModel" << QByteArray(R"({"new_version":2})") << "\"new_version\"";
    // A text in place of a button object is reported under the list's own key. In the next row the
    // element is an object, so the error names the inner key textColor.
    QTest::newRow("buttons not objects") << "UpdateModel" << QByteArray(R"({"buttons":["دانلود"]})") << "\"buttons\"";
    QTest::newRow("button colour as number")
        << "UpdateModel" << QByteArray(R"({"buttons":[{"textColor":16777215}]})") << "\"textColor\"";
}

void AccountRecordsTest::wrongTypesFail()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(QString, named);
    try {
        decodeAndWrite(record, parse(input));
        // Reached only when decodeAndWrite returns normally. An exception other than DecodeError
        // is not caught below and fails the test as well.
        QFAIL("decoding succeeded");
    } catch (const DecodeError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(named), e.what());
    }
}

void AccountRecordsTest::registrationDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: absent

    const QDate day(2023, 5, 1);
    QTest::newRow("service form, local") << "2023-05-01 10:20:30" << QDateTime(day, QTime(10, 20, 30));
    QTest::newRow("T separator, local") << "2023-05-01T10:20:30" << QDateTime(day, QTime(10, 20, 30));
    QTest::newRow("UTC") << "2023-05-01T10:20:30Z" << QDateTime(day, QTime(10, 20, 30), Qt::UTC);
    // 10:20:30 at +03:30 is 06:50:30 UTC, so the offset must be subtracted, not dropped.
    QTest::newRow("offset") << "2023-05-01T10:20:30+03:30" << QDateTime(day, QTime(6, 50, 30), Qt::UTC);
    QTest::newRow("milliseconds") << "2023-05-01T10:20:30.250Z" << QDateTime(day, QTime(10, 20, 30, 250), Qt::UTC);
    QTest::newRow("date only") << "2023-05-01" << QDateTime(day, QTime(0, 0));
    QTest::newRow("not a date") << "دیروز" << QDateTime();
    QTest::newRow("impossible month") << "2023-13-01 00:00:00" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void AccountRecordsTest::registrationDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    Json input = Json::object();
    input["user_registered"] = text.toStdString();
    const UserModel user = UserModel::fromJson(input);
    QCOMPARE(user.user_registered.has_value(), expected.isValid());
    if (!expected.isValid()) {
        // An absent date is still written, as null; at() would throw if the key were left out.
        QVERIFY(user.toJson().at("user_registered").is_null());
        return;
    }
    QCOMPARE(user.user_registered->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    // Written back as ISO-8601 text that reads back as the same moment.
    const Json written = user.toJson();
    QVERIFY(written.at("user_registered").is_string());
    QCOMPARE(UserModel::fromJson(written), user);
}

void AccountRecordsTest::unreadableDateLeavesTheRestOfTheUser()
{
    Json input = canonicalRecords().at("UserModel");
    input["user_registered"] = "not a date";
    const UserModel user = UserModel::fromJson(input);
    QVERIFY(!user.user_registered);
    QCOMPARE(user.ID, std::optional<QString>(QStringLiteral("17")));
    QCOMPARE(user.user_nicename, std::optional<QString>(QStringLiteral("علی")));
    QCOMPARE(user.is_vip, std::optional<bool>(true));
}

void AccountRecordsTest::remainingDays_data()
{
    QTest::addColumn<QString>("expire");
    QTest::addColumn<qint64>("days");
    // Counted from 2024-03-01 10:00, 36 hours are one and a half days and give 1, since only whole
    // days count.
    QTest::newRow("36 hours ahead") << "2024-03-02 22:00:00" << qint64(1);
    QTest::newRow("exactly two days") << "2024-03-03T10:00:00" << qint64(2);
    QTest::newRow("a minute short of a day") << "2024-03-02 09:59:00" << qint64(0);
    QTest::newRow("an hour ago") << "2024-03-01 09:00:00" << qint64(0);
    // The count is cut towards zero: 36 hours back, across 29 February, gives -1 and not -2, and
    // one hour back gives 0. A result of 0 can therefore mean less than a day left, just expired,
    // or no readable date.
    QTest::newRow("36 hours ago") << "2024-02-28 22:00:00" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("not a date") << "نامحدود" << qint64(0);
}

void AccountRecordsTest::remainingDays()
{
    QFETCH(QString, expire);
    QFETCH(qint64, days);
    UserModel user;
    user.expire_licence = expire;
    // Passing the moment in keeps the expected counts independent of the machine's clock.
    const QDateTime now(QDate(2024, 3, 1), QTime(10, 0));
    QCOMPARE(user.remainingDays(now), days);
}

void AccountRecordsTest::successfulTransaction()
{
    QVERIFY(TransactionModel::fromJson(canonicalRecords().at("TransactionModel")).isSuccessful());
    // The word for success, موفق, is also the end of ناموفق, so a plain substring search would
    // wrongly accept this status.
    QVERIFY(!TransactionModel::fromJson(parse(R"({"status":"تراکنش ناموفق"})")).isSuccessful());
    QVERIFY(!TransactionModel::fromJson(parse(R"({})")).isSuccessful());
}

QTEST_GUILESS_MAIN(AccountRecordsTest)
#include "account_records_test.moc"
