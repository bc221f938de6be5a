#pragma once

#include "core/params/filter_params.h"
#include "features/home/presentation/page/grid_listing_page.h"

#include <optional>

namespace tavora::home {

class BlogVideoStrip;

class MainRepository;
class VideoPanel;

// The entries of a blog section, 30 to a page, as vertical posters; beside them, once an
// entry is opened, a video panel that plays it with the entry's related entries in the grid.
//
// Two states: "list" (no `current`) and "entry" (`current` in the panel). A tap on a blog
// entry (its `post_type` begins with "bloger") opens it, remembering the list in `savedItems`;
// a tap on any other entry opens the title's page. The header bar's back button goes from an
// entry back to the list, and from the list (or from an entry opened through the route
// argument) closes the page.
class SeeAllBloggerPage : public GridListingPage {
    Q_OBJECT
public:
    explicit SeeAllBloggerPage(MainRepository& repository, QWidget* parent = nullptr);

    static constexpr int fadeMs = 300;

    app::FilterParams params; // `params.page` follows `page`
    std::optional<Post> current;
    QList<Post> savedItems;

    // Null until the first video is opened.
    [[nodiscard]] VideoPanel* videoPanel() const { return m_panel; }
    // Whether the video panel is (or is fading) in place.
    [[nodiscard]] bool showsPanel() const { return m_panelShown; }
    [[nodiscard]] QWidget* panelStrip() const;

protected:
    void readArgument(const QVariant& argument) override;
    QCoro::Task<QList<Post>> fetch(int number) override;
    void paintCard(QPainter& painter, const QRect& card, const Post& item, widgets::CardPictures& pictures) override;
    void tapCard(int index, const QRect& card, const QPoint& pos) override;
    [[nodiscard]] const QList<Post>& shownItems() const override;
    [[nodiscard]] bool pagingAllowed() const override;
    void retry() override;
    void goBack() override;
    void hideEvent(QHideEvent* event) override;

private:
    static QCoro::Task<> awaitEntry(QPointer<SeeAllBloggerPage> page, quint64 generation,
                                    QCoro::Task<std::optional<Post>> pending);
    void openEntry(const Post& entry);
    void askEntry();
    void takeEntry(quint64 generation, const std::optional<Post>& answer);
    void entryFailed(quint64 generation);
    void play(const QString& address);
    // Shows or hides the panel (with its cross-fade) and sets the grid's columns.
    void updatePanel();
    void setGridForPanel(bool panel);

    MainRepository& m_repository;
    BlogVideoStrip* m_strip = nullptr;
    VideoPanel* m_panel = nullptr;
    bool m_panelShown = false;
    QString m_entryId;
    bool m_entryFailed = false;
};

} // namespace tavora::home
