#pragma once

#include <QString>

#include <optional>

namespace tavora::downloads {

// One entry of the viewer's download list, as kept in the "video-storage" store.
// The first six fields are stored; `isDownloaded` is worked out at run time from the
// download folder and starts false for every record read or created.
struct DownloadsModel {
    std::optional<QString> id;          // identity; the links page sets it to the file name
    std::optional<QString> title;       // film or series title shown on the row
    std::optional<QString> reserved;    // stored and read back, never filled
    std::optional<QString> downloadUrl; // absolute address of the file
    std::optional<QString> image;       // poster address shown on the row
    std::optional<QString> fileName;    // name of the file in the download folder
    bool isDownloaded = false;

    friend bool operator==(const DownloadsModel&, const DownloadsModel&) = default;
};

} // namespace tavora::downloads
