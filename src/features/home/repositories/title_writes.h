#pragma once

// Writes about a title that are sent without waiting; their results are ignored and a
// failure is only logged.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavora::home {

void sendReportInBackground(qint64 postId, QString message);
void seeSeriesInBackground(qint64 productId, qint64 seasonId, std::optional<qint64> partId, QString type);
void sendVisitInBackground(qint64 postId);
void addWatchListInBackground(qint64 postId, bool add);

} // namespace tavora::home
