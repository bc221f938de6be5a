#pragma once

#include "features/home/presentation/page/grid_listing_page.h"

class QTimer;

namespace tavora::widgets {
class InputBox;
}

namespace tavora::home {

class MainRepository;

// All the collections, 20 to a page, four tiles to a row under a search box. The search runs
// one second after the last change of its text and starts again from page 1; every fetch
// sends the search text as it then is. A tap opens the collection's titles.
class SeeAllCollectionPage : public GridListingPage {
    Q_OBJECT
public:
    explicit SeeAllCollectionPage(MainRepository& repository, QWidget* parent = nullptr);

    static constexpr int searchDelayMs = 1000;

    [[nodiscard]] widgets::InputBox* searchInput() const { return m_search; }

    // The section record and id passed to the listing for a collection.
    static QVariant listingArguments(const Post& collection);

protected:
    QCoro::Task<QList<Post>> fetch(int number) override;
    void paintCard(QPainter& painter, const QRect& card, const Post& item, widgets::CardPictures& pictures) override;
    void tapCard(int index, const QRect& card, const QPoint& pos) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MainRepository& m_repository;
    widgets::InputBox* m_search = nullptr;
    QTimer* m_searchTimer = nullptr;
};

} // namespace tavora::home
