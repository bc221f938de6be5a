#pragma once

#include <QList>
#include <QString>

#include <optional>

// The arithmetic of a download's progress report: speed samples (each the average rate
// since the start, at most five kept), their average, and the texts shown on the row.
namespace downloadprogress {

inline constexpr qint64 bytesPerMegabyte = 1048576;
inline constexpr qint64 reportIntervalMs = 1000;
inline constexpr int maxSamples = 5;

// Adds round(received / elapsed seconds) when both are above zero, keeping the last five.
void addSample(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 nowMs);
// Sum of the samples divided by their count, truncated; 0 without samples.
qint64 averageSpeed(const QList<qint64>& samples);

// "1.25 MB/s" (adds a sample first).
QString calcDownloadSpeed(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 nowMs);
// "42 ثانیه", "3 دقیقه 7 ثانیه", "2 ساعت 5 دقیقه" (adds a sample first).
QString calcRemainingTime(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 total,
                          qint64 nowMs);
// The remaining-time text for a number of seconds.
QString remainingTimeText(double seconds);
// "12.50 MB / 700.00 MB".
QString sizeText(qint64 received, qint64 total);

struct Report {
    int percent = 0;
    QString size;
    QString speed;
    QString remaining;
};

// The report of a resumed transfer before its first new byte: where the kept part stands.
Report startReport(qint64 received, qint64 total);

// The per-download state of the progress step: start time, samples and the time of the
// last report. `onChunk` runs for every received chunk and gives a report at most once
// a second, never when the total is unknown.
class Tracker {
public:
    explicit Tracker(qint64 startMs) : m_startMs(startMs), m_lastReportMs(startMs) {}
    std::optional<Report> onChunk(qint64 received, qint64 total, qint64 nowMs);
    // Bytes that were already on disk when this transfer began (a resumed part): they count
    // towards the percent and the remaining time, not towards the speed.
    void setBase(qint64 base) { m_base = base; }

private:
    qint64 m_startMs;
    qint64 m_base = 0;
    qint64 m_lastReportMs;
    QList<qint64> m_samples;
};

}  // namespace downloadprogress
