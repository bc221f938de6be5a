#pragma once

#include <QString>

namespace tavora::downloads {

// The outcome of a change to the download store; `error` is a Persian message when it failed.
struct StoreWriteResult {
    enum Status { done, alreadyStored, unavailable, failed };
    Status status = done;
    QString error;
    [[nodiscard]] bool ok() const { return status == done; }
};

} // namespace tavora::downloads
