/*
 * Turns byte counts and timestamps into a percent, a speed and a time left. Chunks of a file with
 * known size feed speed samples, whose average gives the time left, and a report comes out only
 * once the interval since the last one has passed. A resumed transfer must set its base before its
 * first chunk, or kept bytes would count as speed.
 */
#include "core/downloads/download_progress.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace tavora::downloads {

int downloadPercent(const DownloadProgress& progress)
{
    return progress.total > 0 ? int(double(progress.received) / double(progress.total) * 100) : 0;
}

namespace downloadprogress {

void addSample(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 nowMs)
{
    const double elapsed = double(nowMs - startMs) / 1000.0;
    if (elapsed > 0 && received > 0) {
        // Each sample covers the whole time since the start: 3000 bytes after 1500 ms give 2000.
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

DownloadProgress startReport(qint64 received, qint64 total)
{
    DownloadProgress report;
    report.received = received;
    report.total = total;
    report.confirmed = true;
    return report;
}

std::optional<DownloadProgress> Tracker::onChunk(qint64 received, qint64 total, qint64 nowMs)
{
    if (total < 0)
        return std::nullopt;
    // The speed counts this transfer's bytes only; what is left counts the whole file.
    const qint64 fetched = received - m_base;
    addSample(m_startMs, fetched, m_samples, nowMs);
    const qint64 average = averageSpeed(m_samples);
    // With base 1000, 3000 of 9000 bytes in after 2 s sample 1000 B/s, so 6 s are left; an average
    // of 0 must not divide.
    const double secondsLeft = average >= 1 ? double(total - received) / double(average) : 0.0;
    if (nowMs - m_lastReportMs < reportIntervalMs)
        return std::nullopt;
    qInfo().noquote() << QStringLiteral("time left: %1 s").arg(std::llround(std::max(secondsLeft, 0.0)));
    m_lastReportMs = nowMs;
    DownloadProgress report = startReport(received, total);
    // The speed shown takes one more sample of the same moment.
    addSample(m_startMs, fetched, m_samples, nowMs);
    report.bytesPerSecond = double(averageSpeed(m_samples));
    report.secondsLeft = secondsLeft;
    return report;
}

} // namespace downloadprogress

} // namespace tavora::downloads
