#pragma once

#include "core/enums/page_name_enum.h"

#include <QObject>

namespace tavora::app {

// Which side-menu item is current. Writers assign `currentPage` and then call
// `notifyListeners()`; observers run synchronously before it returns.
class PageProvider : public QObject {
    Q_OBJECT
public:
    PageNameEnum currentPage = PageNameEnum::home;

    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace tavora::app
