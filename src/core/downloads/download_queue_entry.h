#pragma once

#include "core/downloads/download_state_enum.h"

#include <QString>

#include <optional>

namespace tavora::downloads {

// One entry of the in-memory download queue. An entry whose `id` is absent stands for
// "not queued": lookups return such a fresh entry when nothing matches.
struct DownloadQueueModel {
    std::optional<QString> url; // the record's download address ("" when it has none)
    std::optional<QString> id;  // the record's id
    DownloadStateEnum state = DownloadStateEnum::inQueue;

    friend bool operator==(const DownloadQueueModel&, const DownloadQueueModel&) = default;
};

} // namespace tavora::downloads
