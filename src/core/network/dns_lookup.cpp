/*
 * Races a host look-up against a single-shot timer so that a coroutine can await whichever ends
 * first. Both callbacks go through finish(), which keeps the first outcome and then signals
 * done(). The race object lives in the coroutine's frame until the result has been copied out.
 */
#include "core/network/dns_lookup.h"

#include <QCoroSignal>
#include <QHostInfo>
#include <QTimer>

namespace tavora::net {

namespace {

// Ends with the look-up's answer or with the timer, whichever comes first.
class LookupRace : public QObject {
    Q_OBJECT
public:
    LookupRace(const QString& host, std::chrono::milliseconds timeout)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QHostInfo::abortHostLookup(m_id);
            finish(std::nullopt);
        });
        // Started before the look-up, so that an answer delivered inside lookupHost() finds a
        // running timer to stop.
        m_timer.start(timeout);
        m_id = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
            if (info.error() != QHostInfo::NoError)
                finish(std::nullopt);
            else
                finish(info.addresses());
        });
    }

    [[nodiscard]] bool finished() const { return m_finished; }
    [[nodiscard]] const std::optional<QList<QHostAddress>>& result() const { return m_result; }

Q_SIGNALS:
    void done();

private:
    void finish(std::optional<QList<QHostAddress>> result)
    {
        // Only the first outcome counts; a later one must neither replace the result nor signal
        // again.
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        m_result = std::move(result);
        // Emitted last, because the waiting coroutine may resume inside this call and read the
        // result at once.
        Q_EMIT done();
    }

    QTimer m_timer;
    int m_id = -1;
    bool m_finished = false;
    std::optional<QList<QHostAddress>> m_result;
};

} // namespace

QCoro::Task<std::optional<QList<QHostAddress>>> lookupAddresses(QString host, std::chrono::milliseconds timeout)
{
    LookupRace race(host, timeout);
    // A cached name can be answered before the wait begins.
    if (!race.finished())
        co_await qCoro(&race, &LookupRace::done);
    co_return race.result();
}

} // namespace tavora::net
#include "dns_lookup.moc"
