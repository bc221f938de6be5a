#pragma once

#include <QList>
#include <QMetaType>

#include <optional>

namespace tavora::downloads {

// How far one download is: plain figures, worded by whoever shows them.
struct DownloadProgress {
    qint64 received = 0;        // bytes of the file so far, a kept part included
    qint64 total = 0;           // the whole file's size; 0 while it is not known
    double bytesPerSecond = -1; // this transfer's average rate; negative until it was measured
    // The time left at the rate measured before this report's own speed sample (the speed
    // counts that sample once more). Only meaningful once the rate was measured.
    double secondsLeft = 0;
    // False for what a kept part says before the server answered: only its percent is shown.
    bool confirmed = false;

    [[nodiscard]] bool measured() const { return bytesPerSecond >= 0; }
    friend bool operator==(const DownloadProgress&, const DownloadProgress&) = default;
};

// The whole percent of the file that is in, truncated (never 100 before the last byte);
// 0 while the size is not known.
int downloadPercent(const DownloadProgress& progress);

// The arithmetic of a download's progress report: speed samples (each the average rate
// since the start, at most five kept) and their average.
namespace downloadprogress {

inline constexpr qint64 reportIntervalMs = 1000;
inline constexpr int maxSamples = 5;

// Adds round(received / elapsed seconds) when both are above zero, keeping the last five.
void addSample(qint64 startMs, qint64 received, QList<qint64>& samples, qint64 nowMs);
// Sum of the samples divided by their count, truncated; 0 without samples.
qint64 averageSpeed(const QList<qint64>& samples);

// The report of a resumed transfer before its first new byte: where the kept part stands.
DownloadProgress startReport(qint64 received, qint64 total);

// The per-download state of the progress step: start time, samples and the time of the
// last report. `onChunk` runs for every received chunk and gives a report at most once
// a second, never when the total is unknown.
class Tracker {
public:
    explicit Tracker(qint64 startMs)
        : m_startMs(startMs)
        , m_lastReportMs(startMs)
    {
    }
    std::optional<DownloadProgress> onChunk(qint64 received, qint64 total, qint64 nowMs);
    // Bytes that were already on disk when this transfer began (a resumed part): they count
    // towards the percent and the remaining time, not towards the speed.
    void setBase(qint64 base) { m_base = base; }

private:
    qint64 m_startMs;
    qint64 m_base = 0;
    qint64 m_lastReportMs;
    QList<qint64> m_samples;
};

} // namespace downloadprogress

} // namespace tavora::downloads

Q_DECLARE_METATYPE(tavora::downloads::DownloadProgress)
