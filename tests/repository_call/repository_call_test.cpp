// The repositories' failure policies (core/network/repository_call.h) as a table: for each
// policy and each way a call can end, what the repository method gives (the value, the neutral
// result, or the failure passed on unchanged), whether a line is logged and what the viewer is
// told. The calls are tasks that answer or fail after a real suspension, without a network.
#include "core/json/answer_bounds.h"
#include "core/network/gateway_failure.h"
#include "core/network/log_text.h"
#include "core/network/repository_call.h"
#include "core/style/app_colors.h"
#include "core/utils/user_message.h"
#include "gateway/message_capture.h"
#include "gateway/task_runner.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>

using namespace tavora::app;
using namespace tavora::json;
using namespace tavora::net;
using namespace tavora::style;

using gatewaytest::MessageCapture;
using gatewaytest::runTask;
using jsonio::Json;

namespace {

// A record of one field, enough to tell a decoded answer from the neutral one.
struct Item {
    std::optional<qint64> id;
    static Item fromJson(const Json& j)
    {
        jsonio::requireObject(j, "Item");
        return Item{jsonio::integer(jsonio::at(j, "id"))};
    }
};

// How the service call ends.
enum class Ending {
    Answer,      // 200 with [{"id":7}]
    Refused,     // ServiceFailure 422 with {"message": ...}
    RefusedBare, // ServiceFailure 500 with a body that has no message
    NoNetwork,   // ServiceFailure without an answer (connection refused)
    WrongShape,  // 200 with an object where a list is expected: DecodeError from decoding
    Refusal,     // AnswerRefused (a DecodeError) from the gateway: the answer broke its bounds
    Timeout,     // OverallTimeout
    Foreign,     // something that is not a std::exception
};

// What the repository method gives.
enum class Outcome { Value, Neutral, PassedOn };

const QString kServiceMessage = QStringLiteral("کد تخفیف نامعتبر است");
const QString kNoProperAnswer = QStringLiteral("پاسخ درستی از سرویس نرسید؛ لطفاً دوباره تلاش کنید.");
const QString kUnexpected = QStringLiteral("خطای غیر منتظره ایی رخ داده!");
const QString kNotTold = QStringLiteral("<not told>");

QCoro::Task<HttpResponse> call(Ending ending)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // as a network answer, after a suspension
    switch (ending) {
    case Ending::Answer:
    case Ending::WrongShape: {
        HttpResponse response;
        response.statusCode = 200;
        response.data = ending == Ending::Answer ? Json::parse(R"([{"id":7}])") : Json::parse(R"({"id":7})");
        co_return response;
    }
    case Ending::Refused:
        throw ServiceFailure(ServiceFailureKind::BadResponse, 422,
                             Json{{"message", kServiceMessage.toStdString()}, {"secret", "s3cr3t-body"}},
                             QStringLiteral("HTTP 422"));
    case Ending::RefusedBare:
        throw ServiceFailure(ServiceFailureKind::BadResponse, 500, Json{{"code", "x"}}, QStringLiteral("HTTP 500"));
    case Ending::NoNetwork:
        throw ServiceFailure(ServiceFailureKind::Connection, std::nullopt, Json(),
                             QStringLiteral("Connection refused"));
    case Ending::Refusal:
        throw AnswerRefused("the answer is larger than 8 MB");
    case Ending::Timeout:
        throw OverallTimeout();
    case Ending::Foreign:
        throw 42;
    }
    co_return HttpResponse{};
}

// The exception passed on is the one thrown, of its own type.
bool passedOnAsThrown(Ending ending, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceFailure&) {
        return ending == Ending::Refused || ending == Ending::RefusedBare || ending == Ending::NoNetwork;
    } catch (const AnswerRefused&) {
        return ending == Ending::Refusal;
    } catch (const DecodeError&) {
        return ending == Ending::WrongShape;
    } catch (const OverallTimeout&) {
        return ending == Ending::Timeout;
    } catch (int) {
        return ending == Ending::Foreign;
    } catch (...) {
    }
    return false;
}

struct Told {
    QString text;
    QColor color;
};

} // namespace

Q_DECLARE_METATYPE(FailurePolicy)
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Outcome)

class RepositoryCallTest : public QObject {
    Q_OBJECT
    QList<Told> m_told;
    UserMessageSink m_previousSink;

private Q_SLOTS:
    void initTestCase()
    {
        m_previousSink = setUserMessageSink([this](const QString& text, const QColor& color) {
            m_told.append({text, color});
        });
    }
    void cleanupTestCase() { setUserMessageSink(std::move(m_previousSink)); }
    void init() { m_told.clear(); }

    void policies_data()
    {
        QTest::addColumn<FailurePolicy>("policy");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<QString>("told"); // kNotTold: nothing shown
        QTest::addColumn<QColor>("toldColor");

        const QColor none;
        const QColor red = AppColors::red;
        const QColor red00 = AppColors::red00;
        using P = FailurePolicy;
        using E = Ending;
        using O = Outcome;
        auto row = [](const char* name, P p, E e, O o, bool logged, const QString& told, const QColor& color) {
            QTest::newRow(name) << p << e << o << logged << told << color;
        };

        // The catalogue: only a service failure becomes the neutral result, silently (the
        // gateway has printed it); a decoding failure or the time-out reaches the page.
        row("catalogue/answer", P::ServiceFailureOnly, E::Answer, O::Value, false, kNotTold, none);
        row("catalogue/refused", P::ServiceFailureOnly, E::Refused, O::Neutral, false, kNotTold, none);
        row("catalogue/no network", P::ServiceFailureOnly, E::NoNetwork, O::Neutral, false, kNotTold, none);
        row("catalogue/wrong shape", P::ServiceFailureOnly, E::WrongShape, O::PassedOn, false, kNotTold, none);
        row("catalogue/refusal", P::ServiceFailureOnly, E::Refusal, O::PassedOn, false, kNotTold, none);
        row("catalogue/timeout", P::ServiceFailureOnly, E::Timeout, O::PassedOn, false, kNotTold, none);
        row("catalogue/foreign", P::ServiceFailureOnly, E::Foreign, O::PassedOn, false, kNotTold, none);

        // Account lists and the watch list: every failure logged, the neutral result.
        row("log/answer", P::LogEverything, E::Answer, O::Value, false, kNotTold, none);
        row("log/refused", P::LogEverything, E::Refused, O::Neutral, true, kNotTold, none);
        row("log/no network", P::LogEverything, E::NoNetwork, O::Neutral, true, kNotTold, none);
        row("log/wrong shape", P::LogEverything, E::WrongShape, O::Neutral, true, kNotTold, none);
        row("log/refusal", P::LogEverything, E::Refusal, O::Neutral, true, kNotTold, none);
        row("log/timeout", P::LogEverything, E::Timeout, O::Neutral, true, kNotTold, none);
        row("log/foreign", P::LogEverything, E::Foreign, O::PassedOn, false, kNotTold, none);

        // Plans and account operations: the viewer is told the service's reason (an empty bar
        // without one), or ours when no usable answer came.
        row("tell/answer", P::TellViewer, E::Answer, O::Value, false, kNotTold, none);
        row("tell/refused", P::TellViewer, E::Refused, O::Neutral, false, kServiceMessage, red);
        row("tell/refused bare", P::TellViewer, E::RefusedBare, O::Neutral, false, QString(), red);
        row("tell/no network", P::TellViewer, E::NoNetwork, O::Neutral, false, QString(), red);
        row("tell/wrong shape", P::TellViewer, E::WrongShape, O::Neutral, true, kNoProperAnswer, red);
        row("tell/timeout", P::TellViewer, E::Timeout, O::Neutral, true, kNoProperAnswer, red);
        row("tell/foreign", P::TellViewer, E::Foreign, O::PassedOn, false, kNotTold, none);

        // Sign-in: as above on red00, with our own text when the service gave no reason.
        row("sign-in/answer", P::TellSignIn, E::Answer, O::Value, false, kNotTold, none);
        row("sign-in/refused", P::TellSignIn, E::Refused, O::Neutral, false, kServiceMessage, red00);
        row("sign-in/refused bare", P::TellSignIn, E::RefusedBare, O::Neutral, false, kUnexpected, red00);
        row("sign-in/no network", P::TellSignIn, E::NoNetwork, O::Neutral, false, kUnexpected, red00);
        row("sign-in/wrong shape", P::TellSignIn, E::WrongShape, O::Neutral, true, kNoProperAnswer, red00);
        row("sign-in/timeout", P::TellSignIn, E::Timeout, O::Neutral, true, kNoProperAnswer, red00);
        row("sign-in/foreign", P::TellSignIn, E::Foreign, O::PassedOn, false, kNotTold, none);

        // Writes nobody waits for: everything logged, nothing passed on.
        row("background/answer", P::Background, E::Answer, O::Value, false, kNotTold, none);
        row("background/refused", P::Background, E::Refused, O::Neutral, true, kNotTold, none);
        row("background/wrong shape", P::Background, E::WrongShape, O::Neutral, true, kNotTold, none);
        row("background/timeout", P::Background, E::Timeout, O::Neutral, true, kNotTold, none);
        row("background/foreign", P::Background, E::Foreign, O::Neutral, true, kNotTold, none);
    }

    void policies()
    {
        QFETCH(FailurePolicy, policy);
        QFETCH(Ending, ending);
        QFETCH(Outcome, outcome);
        QFETCH(bool, logged);
        QFETCH(QString, told);
        QFETCH(QColor, toldColor);

        MessageCapture console;
        const auto finished = runTask(listCall<Item>(call(ending), policy, "/items"));
        QVERIFY(finished.done);
        switch (outcome) {
        case Outcome::Value:
            QVERIFY(!finished.error);
            QCOMPARE(finished.value->size(), 1);
            QCOMPARE(finished.value->first().id, qint64(7));
            break;
        case Outcome::Neutral:
            QVERIFY(!finished.error);
            QVERIFY(finished.value->isEmpty());
            break;
        case Outcome::PassedOn:
            QVERIFY(finished.error);
            QVERIFY(passedOnAsThrown(ending, finished.error));
            break;
        }

        const QStringList lines = console.takeLines();
        QStringList failedLines;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("/items failed")))
                failedLines << line;
        QCOMPARE(failedLines.size(), logged ? 1 : 0);
        // The log names the call and the failure's own text, never the answer's body.
        for (const QString& line : lines)
            QVERIFY2(!line.contains(QLatin1String("s3cr3t")) && !line.contains(kServiceMessage), qPrintable(line));

        if (told == kNotTold) {
            QVERIFY(m_told.isEmpty());
        } else {
            QCOMPARE(m_told.size(), 1);
            QCOMPARE(m_told.first().text, told);
            QCOMPARE(m_told.first().color, toldColor);
        }
    }

    // A record call: nothing after a service failure; a list where an object is expected is a
    // decoding failure.
    void records()
    {
        using P = FailurePolicy;
        const auto none = runTask(recordCall<Item>(call(Ending::NoNetwork), P::ServiceFailureOnly, "/item"));
        QVERIFY(!none.error);
        QVERIFY(!none.value->has_value());
        const auto record = runTask(recordCall<Item>(call(Ending::WrongShape), P::ServiceFailureOnly, "/item"));
        QVERIFY(!record.error);
        QCOMPARE(record.value->value().id, qint64(7));
        const auto list = runTask(recordCall<Item>(call(Ending::Answer), P::ServiceFailureOnly, "/item"));
        QVERIFY(list.errorAs<DecodeError>());
    }

    void acceptedAndObjects()
    {
        using P = FailurePolicy;
        MessageCapture console;
        QCOMPARE(runTask(acceptedCall(call(Ending::Answer), P::ServiceFailureOnly, "/w")).value.value_or(false), true);
        QCOMPARE(runTask(acceptedCall(call(Ending::NoNetwork), P::ServiceFailureOnly, "/w")).value.value_or(true),
                 false);
        // Any successful answer is accepted, whatever its body.
        QCOMPARE(runTask(acceptedCall(call(Ending::WrongShape), P::LogEverything, "/w")).value.value_or(false), true);

        const auto object = runTask(objectCall(call(Ending::WrongShape), P::LogEverything, "/o"));
        QVERIFY(object.value && object.value->has_value());
        QVERIFY((**object.value)["id"] == Json(7));
        const auto notObject = runTask(objectCall(call(Ending::Answer), P::LogEverything, "/o"));
        QVERIFY(notObject.value && !notObject.value->has_value());
        QVERIFY(console.contains(QStringLiteral("/o failed: /o: expected a JSON object")));
    }

    // guardedCall takes any task: here one that fails before it answers.
    void guardedTask()
    {
        auto failing = []() -> QCoro::Task<std::optional<int>> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            throw OverallTimeout();
        };
        MessageCapture console;
        const auto passed = runTask(guardedCall(failing(), FailurePolicy::ServiceFailureOnly, "/g"));
        QVERIFY(passed.errorAs<OverallTimeout>());
        const auto absorbed = runTask(guardedCall(failing(), FailurePolicy::TellViewer, "/g"));
        QVERIFY(!absorbed.error);
        QVERIFY(!absorbed.value->has_value());
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().text, kNoProperAnswer);
    }

    // A long failure text reaches the console cut to the logged bound, on one line.
    void logLineIsClipped()
    {
        auto failing = []() -> QCoro::Task<HttpResponse> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            throw std::runtime_error(std::string(2000, 'x') + "\nsecond line");
        };
        MessageCapture console;
        runTask(acceptedCall(failing(), FailurePolicy::LogEverything, "/long"));
        const QStringList lines = console.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QLatin1String("/long failed: xxx")));
        QVERIFY(lines.first().size() <= QStringLiteral("/long failed: ").size() + maxLoggedBodyChars + 1);
        QVERIFY(!lines.first().contains(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(RepositoryCallTest)
#include "repository_call_test.moc"
