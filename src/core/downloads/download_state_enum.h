#pragma once

#include <QString>

namespace tavora::downloads {

// Where a download record stands: waiting in the queue, or started by the engine.
enum class DownloadStateEnum { inQueue, downloading };

// "DownloadStateEnum.inQueue" or "DownloadStateEnum.downloading".
QString toString(DownloadStateEnum value);

} // namespace tavora::downloads
