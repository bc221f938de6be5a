#pragma once

#include "features/home/presentation/page/grid_listing_page.h"

namespace tavora::home {

class MainRepository;

// All the featured actors, 30 to a page, as round portraits with the name below, seven to a
// row. A tap on a portrait opens the person's page. Cards appear as their page arrives: no
// loading indicator.
class SeeAllActorsPage : public GridListingPage {
    Q_OBJECT
public:
    explicit SeeAllActorsPage(MainRepository& repository, QWidget* parent = nullptr);

    // The square of the portrait inside a card (12 are left free on its left).
    static QRect portraitRect(const QRect& card);

protected:
    [[nodiscard]] MainRepository& repository() const { return m_repository; }
    QCoro::Task<QList<Post>> fetch(int number) override;
    // A vector portrait (an address containing ".svg") is drawn as such, any other as a photo;
    // both clipped to a circle.
    void paintCard(QPainter& painter, const QRect& card, const Post& item, widgets::CardPictures& pictures) override;
    void tapCard(int index, const QRect& card, const QPoint& pos) override;

private:
    MainRepository& m_repository;
};

} // namespace tavora::home
