/*
 * Turns a progress report into the words a running row shows. The size depends on `confirmed`, the
 * speed and remaining time on measured(), and whichever is not ready stays an empty string.
 */
#include "features/profile/presentation/widgets/download_progress_text.h"

#include "core/downloads/download_progress.h"

#include <cmath>

using namespace tavora::downloads;

namespace tavora::profile {

namespace {

constexpr double bytesPerMegabyte = 1048576;

QString megabytes(double bytes)
{
    // 13107200 bytes give "12.50".
    return QString::number(bytes / bytesPerMegabyte, 'f', 2);
}

} // namespace

QString remainingTimeText(double seconds)
{
    // Written as a negation so that NaN, which fails each comparison, becomes 0 along with
    // negative values.
    if (!(seconds > 0))
        seconds = 0;
    // 187 seconds split into 0 hours, 3 minutes and 7 seconds; 7500 into 2 hours and 5 minutes,
    // where the seconds are left out.
    const qint64 hours = qint64(seconds / 3600);
    const qint64 minutes = qint64(std::fmod(seconds, 3600) / 60);
    const qint64 secs = std::llround(std::fmod(seconds, 60));
    if (hours > 0)
        return QStringLiteral("%1 ساعت %2 دقیقه").arg(hours).arg(minutes);
    if (minutes < 1)
        return QStringLiteral("%1 ثانیه").arg(secs);
    return QStringLiteral("%1 دقیقه %2 ثانیه").arg(minutes).arg(secs);
}

DownloadProgressText downloadProgressText(const DownloadProgress& progress)
{
    DownloadProgressText text;
    text.percent = downloadPercent(progress);
    if (progress.confirmed)
        text.size = megabytes(double(progress.received)) + QStringLiteral(" MB / ") +
                    megabytes(double(progress.total)) + QStringLiteral(" MB");
    if (progress.measured()) {
        text.speed = megabytes(progress.bytesPerSecond) + QStringLiteral(" MB/s");
        text.remaining = remainingTimeText(progress.secondsLeft);
    }
    return text;
}

} // namespace tavora::profile
