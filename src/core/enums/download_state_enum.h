#pragma once

#include <QString>

// Where a queued download stands: waiting its turn or being fetched.
enum class DownloadStateEnum { inQueue, downloading };

// "DownloadStateEnum.inQueue" and so on.
QString toString(DownloadStateEnum value);
