#pragma once

#include "features/home/presentation/page/feed_page.h"

// The home feed ("/home"). Creating it also refreshes the signed-in user's details.
class HomePage : public FeedPage {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);

protected:
    QCoro::Task<QList<IndexModel>> fetchSections() override;
};
