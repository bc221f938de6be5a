#pragma once

#include "features/home/presentation/page/grid_listing_page.h"

namespace tavora::home {

class MainRepository;

// All the themes, from one answer, three wide tiles to a row; a tap opens the theme's titles.
class SeeAllMazmonPage : public GridListingPage {
    Q_OBJECT
public:
    explicit SeeAllMazmonPage(MainRepository& repository, QWidget* parent = nullptr);

    // The section record and id passed to the listing for a theme.
    static QVariant listingArguments(const Post& theme);

protected:
    QCoro::Task<QList<Post>> fetch(int number) override;
    void paintCard(QPainter& painter, const QRect& card, const Post& item, widgets::CardPictures& pictures) override;
    void tapCard(int index, const QRect& card, const QPoint& pos) override;
    [[nodiscard]] bool pagingAllowed() const override { return false; }

private:
    MainRepository& m_repository;
};

} // namespace tavora::home
