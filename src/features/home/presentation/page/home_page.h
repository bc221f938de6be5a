#pragma once

#include "features/home/presentation/page/feed_page.h"

namespace tavora::home {

// The home feed ("/home"). Creating it also refreshes the signed-in user's details and asks
// the service whether a newer program exists, opening the update notice when it does.
class HomePage : public FeedPage {
    Q_OBJECT
public:
    explicit HomePage(FeedSources sources, QWidget* parent = nullptr);

Q_SIGNALS:
    // The version check has ended; `updateOffered` when it opened "/update".
    void versionChecked(bool updateOffered);

protected:
    QCoro::Task<QList<IndexModel>> fetchSections() override;
};

} // namespace tavora::home
