#pragma once

#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace tavora::net {

// The addresses of `host`, or nothing when the look-up fails or takes longer than `timeout`.
// An empty list is a look-up that succeeded without an address.
QCoro::Task<std::optional<QList<QHostAddress>>> lookupAddresses(QString host, std::chrono::milliseconds timeout);

} // namespace tavora::net
