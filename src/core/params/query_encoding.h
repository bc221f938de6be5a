#pragma once

#include <QString>

namespace tavora::app {

// A value written into an address's query, percent-encoded as UTF-8: everything except
// letters, digits and "-._~" is escaped, so a typed "&", "#", "=" or space stays inside its
// own value and cannot change the request.
QString queryValue(const QString& value);

} // namespace tavora::app
