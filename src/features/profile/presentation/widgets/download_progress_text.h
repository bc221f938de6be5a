#pragma once

#include <QString>

namespace tavora::downloads {
struct DownloadProgress;
}

namespace tavora::profile {

// The running row's words for a progress report.
struct DownloadProgressText {
    int percent = 0;
    QString size;      // "12.50 MB / 700.00 MB"; empty until the server answered
    QString speed;     // "1.25 MB/s"; empty until the rate was measured
    QString remaining; // "3 دقیقه 7 ثانیه"; empty until the rate was measured

    friend bool operator==(const DownloadProgressText&, const DownloadProgressText&) = default;
};

DownloadProgressText downloadProgressText(const downloads::DownloadProgress& progress);

// "42 ثانیه", "3 دقیقه 7 ثانیه", "2 ساعت 5 دقیقه" (nothing left or less: "0 ثانیه").
QString remainingTimeText(double seconds);

} // namespace tavora::profile
