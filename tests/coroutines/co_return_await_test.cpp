// Whether `co_return co_await task;` is safe with this compiler and QCoro: the value a
// coroutine hands on must arrive whole, every object must be destroyed exactly once, and an
// exception must pass through. Each case is written both ways, with the awaited result handed
// on directly and through a named local, so a difference between the two shows.
#include <QCoroSignal>
#include <QCoroTask>
#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

// Counts the live copies, and catches a destructor run twice on the same object.
struct Counted {
    static inline int live = 0;
    static inline int doubleDestroyed = 0;
    QString text;
    std::vector<int> numbers;
    bool alive = true;

    Counted() { ++live; } // QCoro 0.8 needs a default-constructible result
    Counted(QString t, std::vector<int> n)
        : text(std::move(t))
        , numbers(std::move(n))
    {
        ++live;
    }
    Counted(const Counted& other)
        : text(other.text)
        , numbers(other.numbers)
    {
        ++live;
    }
    Counted(Counted&& other) noexcept
        : text(std::move(other.text))
        , numbers(std::move(other.numbers))
    {
        ++live;
    }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted()
    {
        if (!alive)
            ++doubleDestroyed;
        alive = false;
        --live;
    }
};

QCoro::Task<> pause()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}

QCoro::Task<Counted> produce(QString text, bool fail)
{
    co_await pause(); // the value is made after a real suspension, as with a network answer
    if (fail)
        throw std::runtime_error("no answer");
    co_return Counted(text, {1, 2, 3});
}

// Reads its argument after a suspension: a temporary passed to it must live in the awaiting
// coroutine's frame until then.
QCoro::Task<Counted> produceFrom(const Counted& seed)
{
    co_await pause();
    co_return Counted(seed.text + QStringLiteral("؟"), seed.numbers);
}

QCoro::Task<Counted> awaitOnATemporary(QString text)
{
    // (An initializer list inside the awaiting expression, "{4, 5}", does not compile with
    // gcc 12: its backing array cannot be kept in the frame. Named first, it does.)
    std::vector<int> numbers{4, 5};
    co_return co_await produceFrom(Counted(std::move(text), std::move(numbers)));
}

Counted decorated(const Counted& from)
{
    return Counted(from.text + QStringLiteral("!"), from.numbers);
}

QCoro::Task<Counted> handOnDirectly(QString text, bool fail)
{
    co_return co_await produce(std::move(text), fail);
}

QCoro::Task<Counted> handOnThroughLocal(QString text, bool fail)
{
    QCoro::Task<Counted> pending = produce(std::move(text), fail);
    Counted value = co_await pending;
    co_return value;
}

// A plain signal. (QTimer::timeout carries Qt's private-signal tag, which QCoro 0.8 passes
// on as a null reference: UndefinedBehaviorSanitizer reports it inside Qt's headers.)
class Bell : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void rang();
};

// Awaits a signal through a temporary awaitable, then hands on a value.
QCoro::Task<Counted> afterABell(QString text)
{
    Bell bell;
    QTimer::singleShot(1, &bell, [&bell] { Q_EMIT bell.rang(); });
    co_await qCoro(&bell, &Bell::rang);
    co_return Counted(std::move(text), {});
}

// The awaited result is itself an argument.
QCoro::Task<Counted> handOnATemporary(QString text)
{
    co_return decorated(co_await produce(std::move(text), false));
}

using Chain = QCoro::Task<Counted> (*)(QString, bool);

// `co_return` of something that outlives the coroutine (a reference, a member).
QCoro::Task<Counted> returnKept(Counted& kept)
{
    co_await pause();
    co_return kept;
}

QCoro::Task<Counted> returnCopyOfKept(Counted& kept)
{
    co_await pause();
    Counted copy = kept;
    co_return copy;
}

// What the caller of a chain sees: the value's text, or the exception's message. (QCoro 0.8's
// waitFor never returns from a task that ends in an exception, so it is caught in here.)
QCoro::Task<QString> outcome(Chain chain, QString text, bool fail)
{
    try {
        QCoro::Task<Counted> pending = chain(std::move(text), fail);
        const Counted value = co_await pending;
        QString seen = value.text;
        co_return seen;
    } catch (const std::runtime_error& error) {
        QString message = QString::fromUtf8(error.what());
        co_return message;
    }
}

} // namespace

class CoReturnAwaitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Counted::live = 0;
        Counted::doubleDestroyed = 0;
    }

    void valueArrivesWholeAndOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("co_return co_await") << 0;
        QTest::newRow("named local") << 1;
    }
    void valueArrivesWholeAndOnce()
    {
        QFETCH(int, way);
        const Chain chain = way == 0 ? &handOnDirectly : &handOnThroughLocal;
        {
            // Long enough that a moved-from or freed string cannot pass as the right one.
            const QString text = QStringLiteral("ابر و باد و مه و خورشید و فلک در کارند").repeated(8);
            const Counted value = QCoro::waitFor(chain(text, false));
            QCOMPARE(value.text, text);
            QCOMPARE(value.numbers, (std::vector<int>{1, 2, 3}));
            QCOMPARE(Counted::live, 1);
        }
        QCOMPARE(Counted::live, 0);
        QCOMPARE(Counted::doubleDestroyed, 0);
    }

    void exceptionPassesThrough_data() { valueArrivesWholeAndOnce_data(); }
    void exceptionPassesThrough()
    {
        QFETCH(int, way);
        const Chain chain = way == 0 ? &handOnDirectly : &handOnThroughLocal;
        QCOMPARE(QCoro::waitFor(outcome(chain, QStringLiteral("x"), true)), QStringLiteral("no answer"));
        QCOMPARE(Counted::live, 0);
        QCOMPARE(Counted::doubleDestroyed, 0);
    }

    // QCoro 0.8's promise takes a co_returned lvalue through a forwarding reference and moves
    // from it: what the coroutine returns by reference is emptied. Hence the rule that only a
    // local or a temporary is co_returned. (Should a QCoro update change this, the first
    // comparison fails and the rule can go.)
    void aReturnedReferenceIsMovedFrom()
    {
        Counted kept(QStringLiteral("kept"), {7});
        QCOMPARE(QCoro::waitFor(returnKept(kept)).text, QStringLiteral("kept"));
        QCOMPARE(kept.text, QString());

        Counted keptAgain(QStringLiteral("kept"), {7});
        QCOMPARE(QCoro::waitFor(returnCopyOfKept(keptAgain)).text, QStringLiteral("kept"));
        QCOMPARE(keptAgain.text, QStringLiteral("kept"));
    }

    void temporariesAroundTheAwait()
    {
        {
            const Counted value = QCoro::waitFor(handOnATemporary(QStringLiteral("سلام")));
            QCOMPARE(value.text, QStringLiteral("سلام!"));
            const Counted asked = QCoro::waitFor(awaitOnATemporary(QStringLiteral("کجا")));
            QCOMPARE(asked.text, QStringLiteral("کجا؟"));
            QCOMPARE(asked.numbers, (std::vector<int>{4, 5}));
            QCOMPARE(QCoro::waitFor(afterABell(QStringLiteral("زنگ"))).text, QStringLiteral("زنگ"));
        }
        QCOMPARE(Counted::live, 0);
        QCOMPARE(Counted::doubleDestroyed, 0);
    }
};

QTEST_GUILESS_MAIN(CoReturnAwaitTest)
#include "co_return_await_test.moc"
