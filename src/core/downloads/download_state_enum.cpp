/*
 * Gives each download state a fixed text, and a null string for a value outside the enum.
 */
#include "core/downloads/download_state_enum.h"

namespace tavora::downloads {

QString toString(DownloadStateEnum value)
{
    switch (value) {
    case DownloadStateEnum::inQueue:
        return QStringLiteral("DownloadStateEnum.inQueue");
    case DownloadStateEnum::downloading:
        return QStringLiteral("DownloadStateEnum.downloading");
    }
    return {};
}

} // namespace tavora::downloads
