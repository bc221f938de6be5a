#include "core/downloads/download_progress.h"

#include <QDebug>

#include <cmath>

namespace downloadprogress {

void addSample(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 nowMs)
{
    const double elapsed = double(nowMs - startMs) / 1000.0;
    if (elapsed > 0 && received > 0) {
        samples.append(qint64(std::llround(double(received) / elapsed)));
        while (samples.size() > maxSamples)
            samples.removeFirst();
    }
}

qint64 averageSpeed(const QList<qint64>& samples)
{
    if (samples.isEmpty())
        return 0;
    qint64 sum = 0;
    for (qint64 s : samples)
        sum += s;
    return sum / samples.size();
}

QString calcDownloadSpeed(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 nowMs)
{
    addSample(startMs, received, samples, nowMs);
    return QString::number(double(averageSpeed(samples)) / double(bytesPerMegabyte), 'f', 2)
        + QStringLiteral(" MB/s");
}

QString remainingTimeText(double seconds)
{
    if (!(seconds > 0))
        seconds = 0;
    const qint64 hours = qint64(seconds / 3600);
    const qint64 minutes = qint64(std::fmod(seconds, 3600) / 60);
    const qint64 secs = std::llround(std::fmod(seconds, 60));
    if (hours > 0)
        return QStringLiteral("%1 ساعت %2 دقیقه").arg(hours).arg(minutes);
    if (minutes < 1)
        return QStringLiteral("%1 ثانیه").arg(secs);
    return QStringLiteral("%1 دقیقه %2 ثانیه").arg(minutes).arg(secs);
}

QString calcRemainingTime(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 total,
                          qint64 nowMs)
{
    addSample(startMs, received, samples, nowMs);
    const qint64 average = averageSpeed(samples);
    const double seconds = average >= 1 ? double(total - received) / double(average) : 0.0;
    return remainingTimeText(seconds);
}

QString sizeText(qint64 received, qint64 total)
{
    const auto mb = [](qint64 bytes) {
        return QString::number(double(bytes) / double(bytesPerMegabyte), 'f', 2);
    };
    return mb(received) + QStringLiteral(" MB / ") + mb(total) + QStringLiteral(" MB");
}

Report startReport(qint64 received, qint64 total)
{
    Report report;
    report.percent = total > 0 ? int(double(received) / double(total) * 100) : 0;
    report.size = sizeText(received, total);
    return report;
}

std::optional<Report> Tracker::onChunk(qint64 received, qint64 total, qint64 nowMs)
{
    if (total < 0)
        return std::nullopt;
    // The speed counts this transfer's bytes only; what is left counts the whole file.
    const qint64 fetched = received - m_base;
    addSample(m_startMs, fetched, m_samples, nowMs);
    const qint64 average = averageSpeed(m_samples);
    const QString remaining = remainingTimeText(average >= 1 ? double(total - received) / double(average) : 0.0);
    if (nowMs - m_lastReportMs < reportIntervalMs)
        return std::nullopt;
    qInfo().noquote() << QStringLiteral("زمان باقی‌مانده: ") + remaining;
    m_lastReportMs = nowMs;
    Report report = startReport(received, total);
    report.speed = calcDownloadSpeed(m_startMs, fetched, m_samples, nowMs);
    report.remaining = remaining;
    return report;
}

}  // namespace downloadprogress
