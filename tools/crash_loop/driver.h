#pragma once

#include <QString>

namespace crashloop {

struct Paths {
    QString storeFolder;    // holds "video-storage" and its lock
    QString downloadFolder; // the engine's download folder
    QString journal;
};

struct DriveOptions {
    QString mediaBase; // "http://127.0.0.1:<media port>"
    int round = 0;     // names new records uniquely across rounds
    quint32 seed = 0;
    int addsPerRound = 2;
    int keepRecords = 12; // above this many, downloaded records are deleted again
};

// Adds records and downloads their files through the store, the queue and the engine until
// the process is killed (or, when the work is done, idles until then). Returns only when the
// store cannot be opened.
int drive(const Paths& paths, const DriveOptions& options);

} // namespace crashloop
