#pragma once

#include "features/home/data/model/index_model.h"

#include <QList>
#include <QWidget>

namespace tavora::home {
class CardRowView;
class PagedGrid;
} // namespace tavora::home

namespace tavora::bookmarks {

class BookmarkRepository;
class BookmarkTabBar;

// The viewer's watch list ("/bookmark") as a grid of posters, eight to a row, with tabs for
// everything, films and series (the tabs only filter what was received). Pages of 20 are
// fetched one at a time: the next when the grid is scrolled to within 100 of its end, and also
// while the grid does not fill its view and the last page was full, so a short first page
// on a tall window is followed by the rest without a scroll the viewer cannot make.
class BookmarkPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int perPage = 20;

    explicit BookmarkPage(BookmarkRepository& repository, QWidget* parent = nullptr);

    int selectedTab = 0; // 0 all, 1 films, 2 series
    int page = 0;        // the last page asked for
    bool loading = false;
    QList<home::Post> items; // every title received, pages appended

    // Asks for the next page.
    void getData();
    void selectTab(int tab);
    // The grid was scrolled to within 100 of its end.
    void onScroll();
    // A tap on the poster of shown title `index`.
    void openTitle(int index);

    // The titles the selected tab admits.
    [[nodiscard]] const QList<home::Post>& shownItems() const { return m_shown; }
    [[nodiscard]] BookmarkTabBar* tabBar() const { return m_tabBar; }
    [[nodiscard]] home::PagedGrid* pagedGrid() const { return m_grid; }
    [[nodiscard]] home::CardRowView* grid() const;

Q_SIGNALS:
    // A page's answer was taken in.
    void pageLoaded();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takePage(quint64, const QList<home::Post>& answer);
    void pageFailed(quint64);
    void refilter();
    void render();
    // Asks for the next page (soon) when the grid does not fill its view and the last page
    // was full.
    void scheduleFill();
    void fillView();

    BookmarkRepository& m_repository;
    BookmarkTabBar* m_tabBar = nullptr;
    home::PagedGrid* m_grid = nullptr;
    QList<home::Post> m_shown;
    int m_lastPageSize = -1; // none received yet
    bool m_fillScheduled = false;
};

} // namespace tavora::bookmarks
